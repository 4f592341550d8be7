#!/usr/bin/env bash
# Checks that the binaries are hardened as the build promises, each claim
# read once, by Debian's tool where one reads it:
#   compile and link flags (PIC/PIE, stack protector, format security,
#   fortify, RELRO, BIND_NOW)      blhc, on the commands the build ran
#                                  (ninja's record: no second build);
#   the stack protector in a binary loaded by ld.so
#                                  hardening-check;
#   PIE, RELRO and BIND_NOW of the .deb's binary
#                                  lintian, in the packages' check;
#   what those tools do not read   our own reading: -fstack-clash-protection,
#                                  -D_FORTIFY_SOURCE=3 (none on musl, which
#                                  has no checked calls) and, on x86,
#                                  -fcf-protection on every compile; a
#                                  non-executable stack; no build path in the
#                                  binary (-ffile-prefix-map); the libraries a
#                                  dynamic binary needs; static-pie; and the
#                                  Windows .exe's flags, with objdump.
# Flags blhc asks for that this project does not use, each with its reason:
#   -g       the packages carry no debug information (CPack strips it), so
#            there is nothing to compile it for;
#   -fPIE    on link lines: the link takes -pie, and every compile line's
#            -fPIC or -fPIE is checked by blhc;
#   on musl only: -D_FORTIFY_SOURCE=2, as musl has no checked C library
#            calls for the flag to select; and -pie, as the static-pie link
#            hands -pie to the linker itself (-Wl,-pie,--no-dynamic-linker),
#            which blhc does not read as -pie (the binary's type is checked).
# Usage: tests/checks/hardening.sh [build-folder...]
#        (default: build/musl build/release build/windows; a folder with
#        nothing built fails: there is nothing to vouch for)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
(($#)) || set -- build/musl build/release build/windows

check() {  # what, then a command that succeeds when it holds
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    printf '  ok    %s\n' "$what"
  else
    printf '  FAIL  %s\n' "$what"
    failed=1
  fi
}

# Every compile and link of the command, as the build ran them.
check_flags() {  # build folder, C library, the binary
  local commands=$work/commands architecture compiles
  architecture=$(sed -n 's/^RECTANGLE_ARCHITECTURE:[A-Z]*=//p' "$1/CMakeCache.txt")
  [[ -n $architecture ]] || architecture=$(dpkg --print-architecture)
  # blhc reads a log from the line where dpkg-buildpackage names the
  # architecture it builds for.
  { echo "dpkg-buildpackage: info: host architecture $architecture"
    ninja -C "$1" -t commands rectangle; } >"$commands"
  compiles=$(grep -c -- ' -c ' "$commands" || true)
  local ignored=(--ignore-flag -g --ignore-flag -fPIE)
  [[ $2 == musl ]] && ignored+=(--ignore-flag -D_FORTIFY_SOURCE=2 --ignore-flag -pie)
  if ((compiles > 0)) && blhc --all "${ignored[@]}" "$commands" >"$work/blhc" 2>&1; then
    printf "  ok    every compile (%d) and link has Debian's hardening flags (blhc)\n" "$compiles"
  else
    printf "  FAIL  Debian's hardening flags (blhc, %d compiles):\n" "$compiles"
    sed 's/^/        /' "$work/blhc"
    failed=1
  fi
  local flags=(-fstack-clash-protection)
  [[ $2 == musl ]] || flags+=(-D_FORTIFY_SOURCE=3)
  # Control-flow protection exists for x86 only.
  if readelf -hW "$3" | grep -qE 'Machine: +(Advanced Micro Devices X86-64|Intel 80386)'; then
    flags+=(-fcf-protection)
  fi
  local flag
  for flag in "${flags[@]}"; do
    check "every compile with $flag" bash -c "! grep -- ' -c ' '$commands' | grep -qv -- '$flag'"
  done
  if [[ $2 == musl ]]; then
    check "no compile with _FORTIFY_SOURCE" bash -c "! grep -q 'D_FORTIFY_SOURCE=[1-9]' '$commands'"
  fi
}

check_windows() {  # the .exe
  echo "$1"
  local headers flags=(DYNAMIC_BASE NX_COMPAT)
  headers=$(x86_64-w64-mingw32-objdump -p "$1")
  # 64-bit address-space entropy exists only for a 64-bit image.
  if grep -q 'file format pei-x86-64' <<<"$headers"; then
    flags+=(HIGH_ENTROPY_VA)
  else
    check "a 32-bit image (pei-i386)" grep -q 'file format pei-i386' <<<"$headers"
  fi
  for flag in "${flags[@]}"; do
    check "$flag" grep -q "$flag" <<<"$headers"
  done
  check "no link time in the header" grep -q 'Time/Date.*1970' <<<"$headers"
  check "relocations kept for address-space randomization" grep -q '\.reloc' \
    <(x86_64-w64-mingw32-objdump -h "$1")
}

# What a binary linked to the C library dynamically may need: the C library
# and, where the stack protector's guard lives in the loader, the loader
# (ld-linux*.so.N; ld.so.1 on MIPS, ld64.so.N on s390x and ppc64el): no
# other shared library.
# shellcheck disable=SC2317 # run by check
needs_only_libc() {  # binary
  ! readelf -dW "$1" | awk '/NEEDED/ { print $NF }' |
    grep -qvE '^\[(libc\.so\.6|(ld-linux[-a-z0-9_.]*|ld|ld64)\.so\.[0-9]+)\]$'
}

check_linux() {  # build folder
  local binary=$1/rectangle
  local libc=glibc
  grep -q '^RECTANGLE_MUSL:BOOL=ON$' "$1/CMakeCache.txt" && libc=musl
  if readelf -lW "$binary" | grep -q INTERP; then
    echo "$binary (the C library linked dynamically)"
    check "stack protected (hardening-check)" \
      grep -q '^ Stack protected: yes' <(hardening-check "$binary" 2>&1)
    check "needs libc.so.6 (and, on some targets, its loader) and nothing else" \
      needs_only_libc "$binary"
  else
    echo "$binary (static, $libc)"
    check "static-pie: no interpreter, no shared library" \
      bash -c "readelf -hW '$binary' | grep -q DYN && ! readelf -dW '$binary' | grep -q NEEDED"
  fi
  check "non-executable stack" grep -qE 'GNU_STACK +(0x[0-9a-f]+ +){5}RW ' <(readelf -lW "$binary")
  check "no build path in the binary (-ffile-prefix-map)" bash -c "! grep -qaF '$PWD/' '$binary'"
  check_flags "$1" "$libc" "$binary"
}

for folder; do
  if [[ -x $folder/rectangle ]]; then
    check_linux "$folder"
  elif [[ -f $folder/rectangle.exe ]]; then
    check_windows "$folder/rectangle.exe"
  else
    echo "$folder: no rectangle or rectangle.exe: nothing to check"
    failed=1
  fi
done
exit "$failed"
