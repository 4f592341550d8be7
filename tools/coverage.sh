#!/usr/bin/env bash
# Builds with coverage, runs every test, prints line and branch coverage of
# the command's folders (cli/, app/, text/, number/ and platform/), and fails
# below the floors it holds or on an exclusion that is not listed below
# with its reason. Its options are passed to gcovr.
set -euo pipefail
cd "$(dirname "$0")/.."
# The floors: every line and branch that is counted, so that one left
# uncovered fails; what cannot be covered is excluded below, with why.
line_floor=100
branch_floor=100
# What is not counted, and why:
#   text/printable_ranges.cpp  a generated table of data, with no branches
#                              of its own (tools/gen_printable_ranges.py);
#   throw branches             the compiler's paths for exceptions, which
#                              the command's code is built without;
#   unreachable branches       what the compiler proves cannot be taken.
# Each marker in the code, as file and marker, with its reason:
markers=(
  "app/report.cpp GCOVR_EXCL_BR_LINE"        # an assert's failing side: a caller's broken promise
  "cli/diagnostics.cpp GCOVR_EXCL_BR_LINE"   # the switch's way past every case: no kind takes it
  "cli/option_table.cpp GCOVR_EXCL_BR_LINE"  # an assert's failing side: a caller's broken promise
  "platform/entry_posix.cpp GCOVR_EXCL_BR_LINE"  # poll(2) failing: RLIMIT_NOFILE 0, where this
                                                 # build cannot start (the musl tests run it)
  "platform/entry_posix.cpp GCOVR_EXCL_BR_LINE"  # an error number glibc has no text for:
                                                 # write(2) gives none such
  "platform/posix_write_attempt.hpp GCOVR_EXCL_BR_LINE"  # EWOULDBLOCK holding where EAGAIN
                                                         # did not: one code on Linux
)
found=$(git grep -o -E '(GCOVR|LCOV)_EXCL[A-Z_]*' -- cli app text number platform |
  sed 's/:[0-9]*:/ /; s/:/ /' | sort)
listed=$(printf '%s\n' "${markers[@]}" | sort)
if [[ $found != "$listed" ]]; then
  echo "coverage exclusions in the code differ from those listed in tools/coverage.sh:" >&2
  diff <(echo "$listed") <(echo "$found") >&2 || true
  exit 1
fi

rm -rf build/coverage
{ cmake --preset coverage && cmake --build --preset coverage && ctest --preset coverage
} >/dev/null
# Only the coverage build is searched: other folders of the tree (a Wine
# prefix links to the whole file system) may hold data of other builds.
gcovr --root . --object-directory build/coverage --filter 'cli/' --filter 'app/' --filter 'text/' \
  --filter 'number/' --filter 'platform/' \
  --exclude 'text/printable_ranges.cpp' \
  --exclude-throw-branches --exclude-unreachable-branches --print-summary --txt - \
  --fail-under-line "$line_floor" --fail-under-branch "$branch_floor" "$@" \
  build/coverage ||
  { echo "coverage below the floors: lines $line_floor%, branches $branch_floor%" >&2; exit 1; }
