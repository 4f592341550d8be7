#!/usr/bin/env bash
# After a build's tests (its test preset writes junit.xml into the build
# folder): fails on any test that did not run, CTest's or a GoogleTest row,
# unless tests/expected_skips.txt lists it for this kind of build; on a row
# listed there that ran after all; and on a test missing from the run.
# Where the build recorded that this machine's kernel runs no 32-bit x86
# program (runs-i386), the rows listed for that accept their skips too,
# with their reason only; they are written to the build's machine-skips.
# Usage: tests/checks/skips.sh build/<preset>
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
# The machine's own skips, apart from the design's: only where the build
# found the kernel unable, each with its reason.
machine=()
if [[ $(cat "$build/runs-i386" 2>/dev/null) == no:* ]]; then
  mapfile -t machine < <(awk -v kind="no-i386:$kind" '$1 == kind { print $2 }' "$list")
  expected+=("${machine[@]}")
fi
: >"$build/machine-skips"
machine_reason() {  # test: the reason listed for it
  awk -v kind="no-i386:$kind" -v test="$1" '$1 == kind && $2 == test { $1 = $2 = ""; sub(/^ +/, ""); print }' "$list"
}
# What the test printed: CTest keeps it in the results.
output_of() {  # test
  awk -v test="$1" '/<testcase name="/ { match($0, /name="[^"]*"/); inside = substr($0, RSTART + 6, RLENGTH - 7) == test }
    inside' "$junit"
}

failed=0
if [[ $kind != checks ]]; then
  read -ra registered < <(awk '$1 == "tests" { $1 = ""; print }' "$list")
  for test in "${registered[@]}"; do
    grep -q "^$test " <<<"$(printf '%s\n' "${ran[@]}")" ||
      { echo "MISSING: $test was not registered in this build"; failed=1; }
  done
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
  if ((${#machine[@]})) && matches "$skip" "${machine[@]}"; then
    reason=$(machine_reason "$skip")
    if grep -qF "not run: $reason" <<<"$(output_of "$skip")"; then
      echo "skipped by this machine ($build): $skip: $reason" | tee -a "$build/machine-skips"
    else
      echo "NOT RUN, and not for the reason listed for this machine ($reason): $skip"
      failed=1
    fi
  elif matches "$skip" "${expected[@]}"; then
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
