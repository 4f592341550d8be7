#!/usr/bin/env bash
# Checks that the binaries are hardened as the build promises: each Linux
# binary loaded by ld.so read by Debian's hardening-check, each static-pie one
# on musl (which hardening-check cannot read) with readelf, the flags each of
# its sources was compiled with, and the Windows .exe read with objdump.
# Usage: tools/check_hardening.sh [build-folder...]
#        (default: build/musl build/release build/windows; a folder with
#        nothing built fails: there is nothing to vouch for)
set -euo pipefail
cd "$(dirname "$0")/.."
(($#)) || set -- build/musl build/release build/windows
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

# The flags every source of the command was compiled with. musl has no
# checked C library calls, so there _FORTIFY_SOURCE would promise nothing
# and is not given.
check_sources() {  # build folder, C library, the binary
  local commands=$1/compile_commands.json
  check "compile commands of the command's sources" grep -q '/cli/parse.cpp' "$commands"
  local flags=(-fPI[CE] -fstack-protector-strong -fstack-clash-protection -ffile-prefix-map)
  [[ $2 == musl ]] || flags+=(-D_FORTIFY_SOURCE=3)
  # Control-flow protection exists for x86 only.
  if readelf -hW "$3" | grep -qE 'Machine: +(Advanced Micro Devices X86-64|Intel 80386)'; then
    flags+=(-fcf-protection)
  fi
  local flag
  for flag in "${flags[@]}"; do
    # The program is awk's, $0 its own.
    # shellcheck disable=SC2016
    check "every source compiled with $flag" \
      awk -v flag="$flag" '/"command":/ && /\/(cli|app|text|number|platform)\// && $0 !~ flag { bad = 1 }
                           END { exit bad }' "$commands"
  done
  if [[ $2 == musl ]]; then
    check "no source compiled with _FORTIFY_SOURCE" bash -c "! grep -q 'D_FORTIFY_SOURCE=[1-9]' '$commands'"
  fi
}

# What every hardened Linux binary shows, by our own reading of its headers.
own_elf_check() {  # feature as hardening-check names it, binary
  local binary=$2
  case $1 in
  'Position Independent Executable')
    check "position-independent (ELF type DYN)" grep -q 'DYN' <(readelf -hW "$binary") ;;
  'Stack protected')
    check "stack protector" grep -q '__stack_chk_fail' <(nm -a "$binary" 2>/dev/null; nm -D "$binary" 2>/dev/null) ;;
  'Read-only relocations')
    check "RELRO segment" grep -q 'GNU_RELRO' <(readelf -lW "$binary") ;;
  'Immediate binding')
    check "immediate binding (BIND_NOW)" grep -qE 'BIND_NOW|Flags: NOW' <(readelf -dW "$binary") ;;
  esac
}

# Debian's hardening-check where it can tell; where it answers "unknown",
# or cannot read the binary at all (a static-pie one, whose symbols are not
# dynamic, it takes for a library), our own reading instead.
# Not asked of it: fortified calls (the command's few C library calls have
# sizes the compiler proves, so none needs the checked form: the flag is
# checked among the compile flags), and control-flow protection (Debian 12's
# C library start files carry no IBT or SHSTK property, so no program linked
# with them can; -fcf-protection is checked among the compile flags).
check_elf() {  # binary, how to read it: debian or own
  local binary=$1 feature answer
  check "non-executable stack" grep -qE 'GNU_STACK +(0x[0-9a-f]+ +){5}RW ' <(readelf -lW "$binary")
  local report=''
  [[ $2 == debian ]] && report=$(hardening-check --nofortify --nocfprotection "$binary" 2>&1 || true)
  for feature in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
    'Immediate binding'; do
    answer=$(sed -n "s/^ $feature: //p" <<<"$report")
    case $answer in
    yes*) printf '  ok    %s (hardening-check)\n' "$feature" ;;
    no*)
      printf '  FAIL  %s (hardening-check: %s)\n' "$feature" "$answer"
      failed=1
      ;;
    *) own_elf_check "$feature" "$binary" ;;
    esac
  done
}

check_windows() {  # the .exe
  echo "$1"
  local headers flags=(DYNAMIC_BASE NX_COMPAT)
  headers=$(x86_64-w64-mingw32-objdump -p "$1")
  # 64-bit address-space entropy exists only for a 64-bit image.
  if grep -q 'file format pei-x86-64' <<<"$headers"; then
    flags+=(HIGH_ENTROPY_VA)
  else
    check "a 32-bit image (pei-i386)" grep -q 'file format pei-i386' <<<"$headers"
  fi
  for flag in "${flags[@]}"; do
    check "$flag" grep -q "$flag" <<<"$headers"
  done
  check "no link time in the header" grep -q 'Time/Date.*1970' <<<"$headers"
  check "relocations kept for address-space randomization" grep -q '\.reloc' \
    <(x86_64-w64-mingw32-objdump -h "$1")
}

# needs_only_libc: the shared libraries a dynamically linked binary may need.
# shellcheck source=tools/needs_only_libc.sh
source tools/needs_only_libc.sh

check_linux() {  # build folder
  local binary=$1/rectangle
  local libc=glibc
  grep -q '^RECTANGLE_MUSL:BOOL=ON$' "$1/CMakeCache.txt" && libc=musl
  if readelf -lW "$binary" | grep -q INTERP; then
    echo "$binary (the C library linked dynamically)"
    check_elf "$binary" debian
    check "needs libc.so.6 (and, on some targets, its loader) and nothing else" \
      needs_only_libc "$binary"
  else
    echo "$binary (static, $libc)"
    check_elf "$binary" own
    check "static-pie: no interpreter, no shared library" \
      bash -c "readelf -hW '$binary' | grep -q DYN && ! readelf -dW '$binary' | grep -q NEEDED"
  fi
  check_sources "$1" "$libc" "$binary"
}

for folder; do
  if [[ -x $folder/rectangle ]]; then
    check_linux "$folder"
  elif [[ -f $folder/rectangle.exe ]]; then
    check_windows "$folder/rectangle.exe"
  else
    echo "$folder: no rectangle or rectangle.exe: nothing to check"
    failed=1
  fi
done
exit "$failed"
