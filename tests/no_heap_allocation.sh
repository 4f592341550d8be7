#!/usr/bin/env bash
# Runs a dynamically linked build of the command under valgrind on every path
# (the report, help, each diagnostic, a 100,000-byte hostile value, a failed
# write) and fails unless each run, start-up included, allocates nothing on
# the heap. Valgrind sees allocations only through the shared C library,
# hence the dynamic build.
# Usage: tests/no_heap_allocation.sh path/to/rectangle
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! readelf -l "$program" | grep -q INTERP; then
  echo "$program is linked statically: valgrind cannot see its allocations" >&2
  exit 1
fi
hostile=$(<"$(dirname "$0")/data/hostile-value")
failed=0

check() {
  local name=$1
  shift
  valgrind --log-file="$work/log" "$program" "$@" >"${stdout:-/dev/null}" 2>/dev/null || true
  local usage
  usage=$(grep -o 'total heap usage: [0-9,]* allocs' "$work/log" || echo 'no heap summary')
  if [[ $usage == 'total heap usage: 0 allocs' ]]; then
    printf '%-22s %s\n' "$name" "$usage"
  else
    printf '%-22s %s  <- FAILED\n' "$name" "$usage"
    failed=1
  fi
}

check report -s1 4 -s2 5
check "largest report" -s1 -9223372036854775808 -s2 -9223372036854775808
check help -h
check "bad flag syntax" ---s1
check "not defined" -x
check "needs an argument" -s2
check "invalid value" -s1 1e3
check "hostile value" -s1 "$hostile"
stdout=/dev/full check "failed write"
exit "$failed"
