#!/usr/bin/env bash
# Debian's blhc reads a verbose build log of the command and reports every
# compile or link line that lacks one of the hardening flags Debian builds
# with. The preset is built afresh, one job at a time (parallel jobs would
# interleave the lines), in a folder of its own under build/checks/.
# Flags blhc asks for that this project does not use, each with its reason:
#   -g       the packages carry no debug information (CPack strips it), so
#            there is nothing to compile it for;
#   -fPIE    on link lines: the link takes -pie, and every compile line's
#            -fPIC or -fPIE is checked by blhc and tools/check_hardening.sh;
#   on musl only: -D_FORTIFY_SOURCE=2, as musl has no checked C library
#            calls for the flag to select; and -pie, as the static-pie link
#            hands -pie to the linker itself (-Wl,-pie,--no-dynamic-linker),
#            which blhc does not read as -pie (tools/check_hardening.sh
#            checks the binary's type).
# Usage: tools/check_build_flags.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: tools/check_build_flags.sh PRESET}
build=build/checks/flags-$preset
rm -rf "$build"
cmake --preset "$preset" -B "$build" -DBUILD_TESTING=OFF >/dev/null
architecture=$(sed -n 's/^RECTANGLE_ARCHITECTURE:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ -n $architecture ]] || architecture=$(dpkg --print-architecture)
ignored=(--ignore-flag -g --ignore-flag -fPIE)
grep -q '^RECTANGLE_MUSL:BOOL=ON$' "$build/CMakeCache.txt" &&
  ignored+=(--ignore-flag -D_FORTIFY_SOURCE=2 --ignore-flag -pie)
# blhc reads a log from the line where dpkg-buildpackage names the
# architecture it builds for.
{
  echo "dpkg-buildpackage: info: host architecture $architecture"
  cmake --build "$build" --target rectangle --parallel 1 --verbose
} >"$build/build.log" 2>&1
if blhc --all "${ignored[@]}" "$build/build.log"; then
  echo "$preset ($architecture): every compile and link line has Debian's hardening flags" \
    "($(grep -cE '(c\+\+|cc) .* -c ' "$build/build.log") compiles)"
else
  exit 1
fi
