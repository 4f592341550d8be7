#!/usr/bin/env bash
# Checks that the binaries are hardened as the build promises, each claim
# read once, by Debian's tool where one reads it:
#   compile and link flags (PIC/PIE, stack protector, format security,
#   fortify, RELRO, BIND_NOW)      blhc: on a Debian build's own log, or
#                                  on the commands a static tree's build
#                                  ran (ninja's record: no second build,
#                                  headed by the line blhc starts at);
#   the stack protector in a binary loaded by ld.so
#                                  hardening-check, on the .deb's binary;
#   PIE, RELRO and BIND_NOW of the .deb's binary
#                                  lintian, in the packages' check;
#   what those tools do not read   our own reading: -fstack-clash-protection,
#                                  -D_FORTIFY_SOURCE=3 (none on musl, which
#                                  has no checked calls) and, on x86,
#                                  -fcf-protection on every compile of the
#                                  command; a non-executable stack; no
#                                  build path in the binary
#                                  (-ffile-prefix-map); the libraries a
#                                  dynamic binary needs; static-pie; and the
#                                  Windows .exe's flags, with objdump.
# What blhc is told to let pass, each with its reason:
#   -fPIE    on link lines: the link takes -pie, and every compile line's
#            -fPIC or -fPIE is checked by blhc;
#   the test programs, benchmarks and GoogleTest of a Debian build, which
#            do not ship: their lines, by the file each makes;
#   on musl only: -D_FORTIFY_SOURCE=2, as musl has no checked C library
#            calls for the flag to select; -g, as a static tree's binary
#            ships stripped with no debug package; and -pie, as the
#            static-pie link hands -pie to the linker itself
#            (-Wl,-pie,--no-dynamic-linker), which blhc does not read as -pie
#            (the binary's type is checked).
# Usage: tests/checks/hardening.sh [folder...]
#        (a build folder, such as build/musl, build/windows,
#        build/windows-i686 or a row's musl tree, build/debian/<row>/musl,
#        or a Debian build's, build/debian/<row>, as
#        packaging/debian_build.sh leaves them; default: build/musl
#        build/windows; a folder with nothing built fails: there is nothing
#        to vouch for)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
(($#)) || set -- build/musl build/windows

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

# What blhc finds in a log, or in a static tree's commands for an
# architecture.
blhc_finds_nothing() {  # what, blhc's arguments...
  local what=$1
  shift
  if blhc --all --ignore-flag -fPIE "$@" >"$work/blhc" 2>&1; then
    printf "  ok    %s: Debian's hardening flags (blhc)\n" "$what"
  else
    printf "  FAIL  %s: Debian's hardening flags (blhc):\n" "$what"
    sed 's/^/        /' "$work/blhc"
    failed=1
  fi
}

# Every compile of the command, as its tree's ninja ran them.
check_compiles() {  # build tree, C library, the binary
  local commands=$work/commands
  ninja -C "$1" -t commands rectangle >"$commands"
  local flags=(-fstack-clash-protection)
  [[ $2 == musl ]] || flags+=(-D_FORTIFY_SOURCE=3)
  # Control-flow protection exists for x86 only.
  if readelf -hW "$3" | grep -qE 'Machine: +(Advanced Micro Devices X86-64|Intel 80386)'; then
    flags+=(-fcf-protection)
  fi
  check "compiles of the command: $(grep -c -- ' -c ' "$commands" || true)" grep -q -- ' -c ' "$commands"
  local flag
  for flag in "${flags[@]}"; do
    check "every compile with $flag" bash -c "! grep -- ' -c ' '$commands' | grep -qv -- '$flag'"
  done
  if [[ $2 == musl ]]; then
    check "no compile with _FORTIFY_SOURCE" bash -c "! grep -q 'D_FORTIFY_SOURCE=[1-9]' '$commands'"
  fi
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

# What a binary linked to the C library dynamically may need: the C library
# and, where the stack protector's guard lives in the loader, the loader
# (ld-linux*.so.N; ld.so.1 on MIPS, ld64.so.N on s390x and ppc64el): no
# other shared library.
# shellcheck disable=SC2317 # run by check
needs_only_libc() {  # binary
  ! readelf -dW "$1" | awk '/NEEDED/ { print $NF }' |
    grep -qvE '^\[(libc\.so\.6|(ld-linux[-a-z0-9_.]*|ld|ld64)\.so\.[0-9]+)\]$'
}

check_binary() {  # binary, C library
  local binary=$1
  if readelf -lW "$binary" | grep -q INTERP; then
    echo "$binary (the C library linked dynamically)"
    check "stack protected (hardening-check)" \
      grep -q '^ Stack protected: yes' <(hardening-check "$binary" 2>&1)
    check "needs libc.so.6 (and, on some targets, its loader) and nothing else" \
      needs_only_libc "$binary"
  else
    echo "$binary (static, $2)"
    check "static-pie: no interpreter, no shared library" \
      bash -c "readelf -hW '$binary' | grep -q DYN && ! readelf -dW '$binary' | grep -q NEEDED"
  fi
  check "non-executable stack" grep -qE 'GNU_STACK +(0x[0-9a-f]+ +){5}RW ' <(readelf -lW "$binary")
  check "no build path in the binary (-ffile-prefix-map)" bash -c "! grep -qaF '$PWD/' '$binary'"
}

# A build tree (the static ones ship): its binary, and the commands ninja
# ran for it.
check_tree() {  # build folder
  local architecture libc=glibc ignored=()
  architecture=$(sed -n 's/^RECTANGLE_ARCHITECTURE:[A-Z]*=//p' "$1/CMakeCache.txt")
  [[ -n $architecture ]] || architecture=$(dpkg --print-architecture)
  if grep -q '^RECTANGLE_MUSL:BOOL=ON$' "$1/CMakeCache.txt"; then
    libc=musl
    ignored=(--ignore-flag -g --ignore-flag -D_FORTIFY_SOURCE=2 --ignore-flag -pie)
  fi
  check_binary "$1/rectangle" "$libc"
  # blhc reads a log from the line where dpkg-buildpackage names the
  # architecture it builds for: a tree's record, which is no Debian build's
  # log, gets that line.
  { echo "dpkg-buildpackage: info: host architecture $architecture"
    ninja -C "$1" -t commands rectangle; } >"$work/tree-commands"
  blhc_finds_nothing "every compile and link" "${ignored[@]}" "$work/tree-commands"
  check_compiles "$1" "$libc" "$1/rectangle"
}

# A Debian build: the binary its .deb ships, its build's log, and the
# commands ninja ran for the command.
check_debian() {  # build/debian/<row>
  local row=${1##*/} deb
  deb=$(compgen -G "$1/rectangle_*_$row.deb") || { echo "$1: no .deb"; failed=1; return; }
  dpkg-deb -x "$deb" "$work/$row"
  check_binary "$work/$row/usr/bin/rectangle" glibc
  blhc_finds_nothing "the build's compiles and links ($(grep -c -- ' -c ' "$1/build.log" || true))" \
    --ignore-line '.* -o (tests|bench|fuzz|googletest)/.*' "$1/build.log"
  check_compiles "$1/source/build" glibc "$work/$row/usr/bin/rectangle"
}

for folder; do
  if [[ -f $folder/build.log ]]; then
    check_debian "$folder"
  elif [[ -x $folder/rectangle ]]; then
    check_tree "$folder"
  elif [[ -f $folder/rectangle.exe ]]; then
    check_windows "$folder/rectangle.exe"
  else
    echo "$folder: no rectangle or rectangle.exe: nothing to check"
    failed=1
  fi
done
exit "$failed"
