#!/usr/bin/env bash
# Runs the static binary under strace on every path (the report, help, each
# diagnostic, a 100,000-byte hostile value, a failed write) and fails if any
# run, from exec on, touches memory management (brk, mmap and the like),
# names a file (readlink, open, stat, access...) or asks for random bytes:
# a static start-up on musl does none of these. The report makes exactly the
# calls of a start-up, two writes and the exit: nothing more where the writes
# go through at once.
# Usage: tests/no_startup_work.sh path/to/rectangle
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if readelf -l "$program" | grep -q INTERP; then
  echo "$program is loaded by the dynamic loader, which maps and opens files itself" >&2
  exit 1
fi
hostile=$(<"$(dirname "$0")/data/hostile-value")
# Every call that names a file, every memory-management call, and random
# bytes. The exec itself names the program.
forbidden='%file,%memory,getrandom'
failed=0

check() {  # name, then the arguments (stdout as given in $stdout)
  local name=$1
  shift
  strace -f -qq -o "$work/log" -e trace="$forbidden" "$program" "$@" \
    >"${stdout:-/dev/null}" 2>/dev/null || true
  local calls
  calls=$(cut -d'(' -f1 "$work/log" | awk '$NF != "execve" { print $NF }' | xargs)
  if [[ -z $calls ]]; then
    printf '%-22s none\n' "$name"
  else
    printf '%-22s %s  <- FAILED\n' "$name" "$calls"
    failed=1
  fi
}

echo "== the report's system calls =="
strace -f -qq -o "$work/all" "$program" -s1 4 -s2 5 >/dev/null
report_calls=$(cut -d'(' -f1 "$work/all" | awk '{ print $NF }' | xargs)
echo "$report_calls"
expected_calls='execve arch_prctl set_tid_address write write exit_group'
if [[ $report_calls != "$expected_calls" ]]; then
  echo "expected: $expected_calls  <- FAILED"
  failed=1
fi
echo "== memory, file and random-byte calls on each path =="
check report -s1 4 -s2 5
check help -h
check bad-flag-syntax ---s1
check not-defined -x
check needs-argument -s2
check invalid-syntax -s1 1e3
check out-of-range -s1 9223372036854775808
check hostile-value -s1 "$hostile"
stdout=/dev/full check write-error -s1 4
exit "$failed"
