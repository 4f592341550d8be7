#!/usr/bin/env bash
# Whether this machine's kernel starts a 32-bit x86 program: the i386 C library's loader, itself
# such a program (libc6:i386, which the 32-bit Wine brings), asked its version; not Wine's
# loader, which needs more than the kernel. Prints "yes", or "no: " and what the kernel did.
# Usage: tests/checks/runs_i386.sh
set -euo pipefail
loader=/lib/ld-linux.so.2
[[ -f $loader ]] || { echo "runs_i386.sh: no $loader (apt-get install libc6:i386)" >&2; exit 1; }
status=0
output=$("$loader" --version 2>&1) || status=$?
if [[ $status == 0 && $output == ld.so* ]]; then
  echo yes
elif ((status > 128)); then
  echo "no: the i386 loader was killed by signal $((status - 128))"
else
  echo "no: the i386 loader ended with status $status${output:+: ${output##*: }}"
fi
