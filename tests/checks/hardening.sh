#!/usr/bin/env bash
# The shipped binaries are hardened as the build promises, each claim read once, by Debian's tool
# where one reads it: blhc the compile and link flags, on a Debian build's log or on the commands
# ninja ran for a static tree; hardening-check the .deb binary's stack protector (lintian, in the
# packages' check, its PIE, RELRO and BIND_NOW); our own reading for the rest:
# -fstack-clash-protection, -D_FORTIFY_SOURCE=3 (none on musl, which has no checked calls) and on
# x86 -fcf-protection on every compile of the command, a non-executable stack, no build path,
# static-pie, and the Windows .exe's flags (the libraries a .deb's binary needs are its Depends, the
# packages' check's). blhc lets pass -fPIE on link lines (-pie links; every compile's -fPIC is
# checked); the test programs, benchmarks and GoogleTest, which do not ship; and on musl
# -D_FORTIFY_SOURCE=2, -g (stripped, no debug package) and -pie (the static-pie link passes it to
# the linker itself).
# Usage: tests/checks/hardening.sh FOLDER...  (a tree such as build/musl, build/windows or
#        build/debian/<row>/musl, or a Debian build's, build/debian/<row>)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
(($#)) || fail "no folder to check"
check() {  # what, then a command that succeeds when it holds
  if "${@:2}" >/dev/null 2>&1; then
    printf '  ok    %s\n' "$1"
  else
    failing "$1"
  fi
}
blhc_finds_nothing() {  # what, blhc's arguments...
  if blhc --all --ignore-flag -fPIE "${@:2}" >"$work/blhc" 2>&1; then
    printf "  ok    %s: Debian's hardening flags (blhc)\n" "$1"
  else
    failing "$1: Debian's hardening flags (blhc): $(<"$work/blhc")"
  fi
}
check_compiles() {  # build tree, C library, the binary
  local commands=$work/commands flags=(-fstack-clash-protection) flag
  ninja -C "$1" -t commands rectangle >"$commands"
  [[ $2 == musl ]] || flags+=(-D_FORTIFY_SOURCE=3)
  if grep -qE 'Machine: +(Advanced Micro Devices X86-64|Intel 80386)' <<<"$(readelf -hW "$3")"; then
    flags+=(-fcf-protection)
  fi
  check "compiles of the command: $(grep -c -- ' -c ' "$commands")" grep -q -- ' -c ' "$commands"
  for flag in "${flags[@]}"; do
    check "every compile with $flag" bash -c "! grep -- ' -c ' '$commands' | grep -qv -- '$flag'"
  done
  [[ $2 != musl ]] ||
    check "no compile with _FORTIFY_SOURCE" bash -c "! grep -q 'D_FORTIFY_SOURCE=[1-9]' '$commands'"
}
check_windows() {  # the .exe
  local headers flag flags=(DYNAMIC_BASE NX_COMPAT)
  echo "$1"
  headers=$(x86_64-w64-mingw32-objdump -p "$1")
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
check_binary() {  # binary, C library
  if grep -q INTERP <<<"$(readelf -lW "$1")"; then
    echo "$1 (the C library linked dynamically)"
    check "stack protected (hardening-check)" \
      grep -q '^ Stack protected: yes' <(hardening-check "$1" 2>&1)
  else
    echo "$1 (static, $2)"
    check "static-pie: no interpreter, no shared library" \
      bash -c "readelf -hW '$1' | grep -q DYN && ! readelf -dW '$1' | grep -q NEEDED"
  fi
  check "non-executable stack" grep -qE 'GNU_STACK +(0x[0-9a-f]+ +){5}RW ' <(readelf -lW "$1")
  check "no build path in the binary (-ffile-prefix-map)" bash -c "! grep -qaF '$PWD/' '$1'"
}
for folder; do
  if [[ -f $folder/build.log ]]; then # a Debian build: the .deb's binary, its log
    row=${folder##*/}
    deb=$(compgen -G "$folder/rectangle_*_$row.deb") || { failing "$folder: no .deb"; continue; }
    dpkg-deb -x "$deb" "$work/$row"
    check_binary "$work/$row/usr/bin/rectangle" glibc
    blhc_finds_nothing "the build's $(grep -c -- ' -c ' "$folder/build.log") compiles and links" \
      --ignore-line '.* -o (tests|bench|fuzz|googletest)/.*' "$folder/build.log"
    check_compiles "$folder/source/build" glibc "$work/$row/usr/bin/rectangle"
  elif [[ -x $folder/rectangle ]]; then # a static tree, which ships
    architecture=$(sed -n 's/^RECTANGLE_ARCHITECTURE:[A-Z]*=//p' "$folder/CMakeCache.txt")
    architecture=${architecture:-$(dpkg --print-architecture)}
    libc=glibc ignored=()
    if grep -q '^RECTANGLE_MUSL:BOOL=ON$' "$folder/CMakeCache.txt"; then
      libc=musl
      ignored=(--ignore-flag -g --ignore-flag -D_FORTIFY_SOURCE=2 --ignore-flag -pie)
    fi
    check_binary "$folder/rectangle" "$libc"
    # blhc reads a log from where dpkg-buildpackage names the architecture it builds for.
    { echo "dpkg-buildpackage: info: host architecture $architecture"
      ninja -C "$folder" -t commands rectangle; } >"$work/tree-commands"
    blhc_finds_nothing "every compile and link" "${ignored[@]}" "$work/tree-commands"
    check_compiles "$folder" "$libc" "$folder/rectangle"
  elif [[ -f $folder/rectangle.exe ]]; then
    check_windows "$folder/rectangle.exe"
  else
    failing "$folder: no rectangle or rectangle.exe: nothing to check"
  fi
done
exit "$failed"
