#!/usr/bin/env bash
# After a build's tests (its test preset writes junit.xml into the build
# folder): fails on any test that did not run, CTest's or a GoogleTest row,
# unless tests/expected_skips.txt lists it for this kind of build; on a row
# listed there that ran after all; and on a test missing from the run.
# For the checks: every check registered must have run, but those labelled
# i386 where this machine's kernel starts no 32-bit x86 program
# (runs_i386.sh), which must have been left out there, and are written to
# the build's machine-skips with the kernel's answer (the one given, as
# .ci/run passes on what it asked, or else runs_i386.sh's own).
# Usage: tests/checks/skips.sh build/<preset> [answer of runs_i386.sh]
set -euo pipefail
build=$1
list=$(dirname "$0")/../expected_skips.txt
junit=$build/junit.xml
[[ -f $junit ]] || { echo "$junit: no test results (run the build's tests first)" >&2; exit 1; }

# The build says what kind it is (tests/CMakeLists.txt writes it).
kind=$(cat "$build/build-kind" 2>/dev/null) ||
  { echo "$build/build-kind: the build does not say what kind it is" >&2; exit 1; }

# What ran: each CTest test's name and status, and each GoogleTest row
# skipped inside one, as test:row.
mapfile -t ran < <(sed -n 's/.*<testcase name="\([^"]*\)".* status="\([^"]*\)".*/\1 \2/p' "$junit")
mapfile -t skipped < <(awk '
  /<testcase name="/ { match($0, /name="[^"]*"/); test = substr($0, RSTART + 6, RLENGTH - 7) }
  /status="notrun"/ { print test }
  /^\[  SKIPPED \] [^ ]+ \(/ { print test ":" $4 }' "$junit")
mapfile -t expected < <(awk -v kind="$kind" '$1 == kind { print $2 }' "$list")
: >"$build/machine-skips"
ran_names=$(printf '%s\n' "${ran[@]%% *}")

failed=0
if [[ $kind != checks ]]; then
  read -ra registered < <(awk '$1 == "tests" { $1 = ""; print }' "$list")
  for test in "${registered[@]}"; do
    grep -qx -- "$test" <<<"$ran_names" || { echo "MISSING: $test was not registered in this build"; failed=1; }
  done
else
  names() { ctest --test-dir "$build" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p'; }
  i386=$(names -L '^i386$' -FA '.*')
  runs_i386=${2:-$("$(dirname "$0")/runs_i386.sh")}
  while read -r test; do
    if [[ $runs_i386 != yes ]] && grep -qx -- "$test" <<<"$i386"; then
      if grep -qx -- "$test" <<<"$ran_names"; then
        echo "RAN, though this machine's kernel starts no 32-bit x86 program: $test"
        failed=1
      else
        echo "left out by this machine: $test: $runs_i386" | tee -a "$build/machine-skips"
      fi
    elif ! grep -qx -- "$test" <<<"$ran_names"; then
      echo "MISSING: the check $test did not run"
      failed=1
    fi
  done < <(names)
fi
# Whether any of the patterns matches the word (the rows are patterns).
matches() {  # word, patterns...
  local word=$1 pattern
  shift
  for pattern; do
    # shellcheck disable=SC2053
    [[ $word == $pattern ]] && return 0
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
    matches "$skip" "$pattern" && found=1
  done
  ((found)) || { echo "RAN, though tests/expected_skips.txt lists it as skipped for a build of kind $kind: $pattern"; failed=1; }
done
exit "$failed"
