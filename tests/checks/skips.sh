#!/usr/bin/env bash
# After a build's tests (its junit.xml): fails on a test, CTest's or a GoogleTest row, that did
# not run unless tests/expected_skips.txt lists it for the build's kind, on one listed that ran,
# and on a test missing from the run. For the checks: every check registered ran, but those
# labelled i386 where the kernel starts no 32-bit x86 program (the answer given, else
# runs_i386.sh's), which must not have, and are written to the build's machine-skips.
# Usage: tests/checks/skips.sh build/<preset> [answer of runs_i386.sh]
set -euo pipefail
build=$1
list=$(dirname "$0")/../expected_skips.txt
junit=$build/junit.xml
[[ -f $junit ]] || { echo "$junit: no test results (run the build's tests first)" >&2; exit 1; }
kind=$(cat "$build/build-kind") || { echo "$build: the build does not say its kind" >&2; exit 1; }
ran=$(sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p' "$junit")
mapfile -t skipped < <(awk '
  /<testcase name="/ { match($0, /name="[^"]*"/); test = substr($0, RSTART + 6, RLENGTH - 7) }
  /status="notrun"/ { print test }
  /^\[  SKIPPED \] [^ ]+ \(/ { print test ":" $4 }' "$junit")
mapfile -t expected < <(awk -v kind="$kind" '$1 == kind { print $2 }' "$list")
: >"$build/machine-skips"
failed=0
if [[ $kind == checks ]]; then
  names() { ctest --test-dir "$build" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p'; }
  i386=$(names -L '^i386$' -FA '.*')
  runs_i386=${2:-$("$(dirname "$0")/runs_i386.sh")}
  mapfile -t registered < <(names)
else
  read -ra registered < <(awk '$1 == "tests" { $1 = ""; print }' "$list")
fi
for test in "${registered[@]}"; do
  if [[ $kind == checks && $runs_i386 != yes ]] && grep -qx -- "$test" <<<"$i386"; then
    if grep -qx -- "$test" <<<"$ran"; then
      echo "RAN, though this machine's kernel starts no 32-bit x86 program: $test"
      failed=1
    else
      echo "left out by this machine: $test: $runs_i386" | tee -a "$build/machine-skips"
    fi
  elif ! grep -qx -- "$test" <<<"$ran"; then
    echo "MISSING: $test did not run"
    failed=1
  fi
done
matches() {  # word, patterns...: the list's rows are patterns
  local pattern
  for pattern in "${@:2}"; do
    # shellcheck disable=SC2053
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}
for skip in "${skipped[@]}"; do
  if matches "$skip" "${expected[@]}"; then
    echo "skipped by design ($kind): $skip"
  else
    echo "NOT RUN, and not listed in tests/expected_skips.txt for a build of kind $kind: $skip"
    failed=1
  fi
done
for pattern in "${expected[@]}"; do
  found=0
  for skip in "${skipped[@]}"; do
    if matches "$skip" "$pattern"; then found=1; fi
  done
  ((found)) || { echo "RAN, though tests/expected_skips.txt lists it as skipped ($kind): $pattern"
    failed=1; }
done
exit "$failed"
