#!/usr/bin/env bash
# Checks that the binaries are hardened as the build promises: both Linux
# binaries (static-pie and dynamic) read with readelf, the flags each of
# their sources was compiled with, and the Windows .exe read with objdump.
# Usage: tools/check_hardening.sh [static-build] [dynamic-build] [windows-build]
#        (default: build/release build/dynamic build/windows; a missing
#        folder is skipped with a note)
set -euo pipefail
cd "$(dirname "$0")/.."
static=${1:-build/release}
dynamic=${2:-build/dynamic}
windows=${3:-build/windows}
failed=0

check() {  # what, then a command that succeeds when it holds
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    printf '  ok    %s\n' "$what"
  else
    printf '  FAIL  %s\n' "$what"
    failed=1
  fi
}

# The flags every source of the command was compiled with.
check_sources() {  # build folder
  check "compile commands of the command's sources" grep -q '/cli/parse.cpp' "$1/compile_commands.json"
  local flag
  for flag in -fPI[CE] -fstack-protector-strong -fstack-clash-protection -D_FORTIFY_SOURCE=3 \
    -ffile-prefix-map; do
    check "every source compiled with $flag" \
      awk -v flag="$flag" '/"command":/ && /\/(cli|app)\// && $0 !~ flag { bad = 1 }
                           END { exit bad }' "$1/compile_commands.json"
  done
  if [[ $(uname -m) == x86_64 ]]; then
    check "every source compiled with -fcf-protection" \
      awk '/"command":/ && /\/(cli|app)\// && !/-fcf-protection/ { bad = 1 } END { exit bad }' \
      "$1/compile_commands.json"
  fi
}

# What every hardened Linux binary shows.
check_elf() {  # binary
  local binary=$1
  check "position-independent (ELF type DYN)" grep -q 'DYN' <(readelf -hW "$binary")
  check "RELRO segment" grep -q 'GNU_RELRO' <(readelf -lW "$binary")
  check "immediate binding (BIND_NOW)" grep -qE 'BIND_NOW|Flags: NOW' <(readelf -dW "$binary")
  check "non-executable stack" grep -qE 'GNU_STACK +(0x[0-9a-f]+ +){5}RW ' <(readelf -lW "$binary")
  check "stack protector" grep -q '__stack_chk_fail' <(nm -a "$binary" 2>/dev/null; nm -D "$binary")
}

if [[ -x $static/rectangle ]]; then
  echo "$static/rectangle (static)"
  check_elf "$static/rectangle"
  check "static-pie: no interpreter, no shared library" \
    bash -c "! readelf -lW '$static/rectangle' | grep -q INTERP && ! readelf -dW '$static/rectangle' | grep -q NEEDED"
  check_sources "$static"
else
  echo "$static/rectangle: not built, skipped"
fi

if [[ -x $dynamic/rectangle ]]; then
  echo "$dynamic/rectangle (the C library linked dynamically)"
  check_elf "$dynamic/rectangle"
  check "needs libc.so.6 and nothing else" \
    test "$(readelf -dW "$dynamic/rectangle" | awk '/NEEDED/ { print $NF }')" == '[libc.so.6]'
  check_sources "$dynamic"
else
  echo "$dynamic/rectangle: not built, skipped"
fi

if [[ -f $windows/rectangle.exe ]]; then
  echo "$windows/rectangle.exe"
  headers=$(x86_64-w64-mingw32-objdump -p "$windows/rectangle.exe")
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    check "$flag" grep -q "$flag" <<<"$headers"
  done
  check "no link time in the header" grep -q 'Time/Date.*1970' <<<"$headers"
  check "relocations kept for address-space randomization" grep -q '\.reloc' \
    <(x86_64-w64-mingw32-objdump -h "$windows/rectangle.exe")
else
  echo "$windows/rectangle.exe: not built, skipped"
fi
exit "$failed"
