#!/usr/bin/env bash
# Whether this machine's kernel starts a 32-bit x86 program: a static one of our own, made by
# binutils, that writes a line (not Wine's loader, whose absence says nothing of the kernel).
# Prints "yes", or "no: " and what the kernel did; exits non-zero only where it cannot make it.
# Usage: tests/checks/runs_i386.sh
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
cat >"$work/probe.s" <<'PROBE'
.globl _start
_start:
  mov $4, %eax        # write(1, line, 5)
  mov $1, %ebx
  mov $line, %ecx
  mov $5, %edx
  int $0x80
  mov $1, %eax        # exit(0)
  xor %ebx, %ebx
  int $0x80
.data
line: .ascii "i386\n"
PROBE
made=$( { as --32 -o "$work/probe.o" "$work/probe.s" &&
  ld -m elf_i386 -o "$work/probe" "$work/probe.o"; } 2>&1) ||
  fail "cannot make the probe (apt-get install binutils): $made"
status=0
output=$("$work/probe" 2>&1) || status=$?
if [[ $status == 0 && $output == i386 ]]; then
  echo yes
elif ((status > 128)); then
  echo "no: the probe was killed by signal $((status - 128))"
else
  echo "no: the probe ended with status $status${output:+: ${output##*: }}"
fi
