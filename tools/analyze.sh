#!/usr/bin/env bash
# Static analysis: formatting, clang-tidy (checks in .clang-tidy) and
# cppcheck. Needs the compile commands of a configured build.
# Usage: tools/analyze.sh [build-dir]   (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -f "$build/compile_commands.json" ] || cmake --preset release >/dev/null

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# The Windows edge is compiled only by the cross build, so its compile
# commands are not in a Linux build directory.
mapfile -t analyzed < <(git ls-files 'cli/*.cpp' 'app/*.cpp' 'fuzz/*.cpp' | grep -v entry_windows)
echo "clang-tidy: ${#analyzed[@]} files"
if ! findings=$(clang-tidy -p "$build" --quiet "${analyzed[@]}" 2>&1); then
  grep -v 'warnings generated' <<<"$findings"
  exit 1
fi

echo "cppcheck"
# useStlAlgorithm: a plain loop is clearer than std::transform into a
# vector, and the hot lookups stay free of calls.
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --error-exitcode=1 --inline-suppr --quiet --suppress=useStlAlgorithm -I . cli app fuzz
echo "static analysis clean"
