#!/usr/bin/env bash
# The command's cost on every path (the report, the largest one, help, each diagnostic, a
# 100,000-byte hostile value, a failed write). heap: a dynamically linked build under valgrind,
# which sees allocations through the shared C library, allocates nothing, start-up included.
# startup: the static binary under strace, from exec on, touches no memory management, names
# no file and asks for no random bytes; its report makes a start-up's calls, two writes, the exit.
# Usage: tests/footprint.sh heap|startup path/to/rectangle
set -euo pipefail
mode=$1
program=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hostile=$(<"$(dirname "$0")/data/hostile-value")
linked=static
if grep -q INTERP <<<"$(readelf -l "$program")"; then
  linked=dynamic
fi
[[ $mode == heap && $linked == dynamic || $mode == startup && $linked == static ]] ||
  { echo "$program is linked $linked: $mode cannot be read there" >&2; exit 1; }
failed=0
verdict() {  # name, what was seen, what is expected
  if [[ $2 == "$3" ]]; then
    printf '%-22s %s\n' "$1" "$2"
  else
    printf '%-22s %s  <- FAILED\n' "$1" "$2"
    failed=1
  fi
}
check() {  # name, then the arguments (standard output as $stdout gives it)
  local seen
  if [[ $mode == heap ]]; then
    valgrind --log-file="$work/log" "$program" "${@:2}" >"${stdout:-/dev/null}" 2>/dev/null || true
    seen=$(grep -o 'total heap usage: [0-9,]* allocs' "$work/log" || echo 'no heap summary')
    verdict "$1" "$seen" 'total heap usage: 0 allocs'
  else
    strace -f -qq -o "$work/log" -e trace=%file,%memory,getrandom "$program" "${@:2}" \
      >"${stdout:-/dev/null}" 2>/dev/null || true
    seen=$(cut -d'(' -f1 "$work/log" | awk '$NF != "execve" { print $NF }' | xargs)
    verdict "$1" "${seen:-none}" none
  fi
}
if [[ $mode == startup ]]; then
  strace -f -qq -o "$work/all" "$program" -s1 4 -s2 5 >/dev/null
  verdict "the report's calls" "$(cut -d'(' -f1 "$work/all" | awk '{ print $NF }' | xargs)" \
    'execve arch_prctl set_tid_address write write exit_group'
fi
check report -s1 4 -s2 5
check "largest report" -s1 -9223372036854775808 -s2 -9223372036854775808
check help -h
check "bad flag syntax" ---s1
check "not defined" -x
check "needs an argument" -s2
check "invalid syntax" -s1 1e3
check "out of range" -s1 9223372036854775808
check "hostile value" -s1 "$hostile"
stdout=/dev/full check "failed write" -s1 4
exit "$failed"
