#!/usr/bin/env bash
# Builds with coverage, runs every test, and prints line and branch coverage
# of cli/, app/, text/ and platform/. Exception paths that the compiler adds (a failed
# allocation) are not counted as branches.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -rf build/coverage
cmake --workflow --preset coverage >/dev/null
# Only the coverage build is searched: other folders of the tree (a Wine
# prefix links to the whole file system) may hold data of other builds.
gcovr --root . --object-directory build/coverage --filter 'cli/' --filter 'app/' --filter 'text/' --filter 'platform/' \
  --exclude 'text/printable_ranges.cpp' \
  --exclude-throw-branches --exclude-unreachable-branches --print-summary --txt - "$@" \
  build/coverage
