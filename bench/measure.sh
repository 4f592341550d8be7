#!/usr/bin/env bash
# Start-up and scaling cost of the command against its floors, in one run: a minimal C program
# with the same flags and link mode (bench/baseline.c) and, on x86-64, a hand-written one that
# makes the two write calls and exits (bench/floor_x86_64.S). Instructions from callgrind
# (repeatable on a noisy machine), system calls from strace, time from one hyperfine run.
# Usage: bench/measure.sh [build-dir [more build dirs, each against its own C floor]]
#        (default build/musl, the .tar.gz's binary; build/release is the .deb's)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/musl}")
program=$build/rectangle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bench/rectangle_c_baseline" "$work/baseline"
floor=$build/bench/rectangle_asm_floor
# When, where and how, for whoever quotes the figures.
echo "bench/measure.sh $*: $(date -u +%F), $(uname -m), $(nproc) cores"
link_mode() { file -b "$1" | grep -o 'static-pie linked\|dynamically linked\|statically linked'; }
echo "link mode: $(link_mode "$program")"

# Instructions executed by one run of a command, from start to exit.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1 || true
  awk '/^summary:/ { print $2 }' "$work/out"
}
syscalls() {
  strace -qq -o "$work/calls" "$@" >/dev/null 2>&1 || true
  cut -d'(' -f1 "$work/calls" | xargs
}
stripped_size() { strip -o "$work/stripped" "$1" && stat -c %s "$work/stripped"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "== one report run: -s1 4 -s2 5 =="
ours=$(instructions "$program" -s1 4 -s2 5)
base=$(instructions "$work/baseline" -s1 4 -s2 5)
echo "rectangle: $ours instructions; C floor: $base; ratio $(ratio "$ours" "$base")"
if [[ -x $floor ]]; then
  echo "assembly floor: $(instructions "$floor") instructions"
fi
if command -v strace >/dev/null; then
  echo "system calls: rectangle: $(syscalls "$program" -s1 4 -s2 5)"
  echo "              C floor:   $(syscalls "$work/baseline" -s1 4 -s2 5)"
  [[ -x $floor ]] && echo "              assembly:  $(syscalls "$floor")"
fi
echo "stripped size: rectangle $(stripped_size "$program") bytes;" \
  "C floor $(stripped_size "$work/baseline") bytes"

for other in "${@:2}"; do
  other=$(realpath "$other")
  echo "== $other ($(link_mode "$other/rectangle")) =="
  o=$(instructions "$other/rectangle" -s1 4 -s2 5)
  b=$(instructions "$other/bench/rectangle_c_baseline" -s1 4 -s2 5)
  echo "rectangle: $o instructions; C floor: $b; ratio $(ratio "$o" "$b")"
done

# Arguments: -s1 N repeated `count` times.
repeated() {
  local count=$1
  for ((i = 0; i < count; i++)); do printf -- '-s1\n%d\n' "$i"; done
}

echo "== the largest results: 39 and 21 digits =="
largest=$(instructions "$program" -s1 -9223372036854775808 -s2 -9223372036854775808)
echo "rectangle: $largest instructions ($((largest - ours)) more than -s1 4 -s2 5)"

echo "== per option, walking 10,000 -s1 N options =="
mapfile -t many < <(repeated 10000)
ours_many=$(instructions "$program" "${many[@]}")
base_many=$(instructions "$work/baseline" "${many[@]}")
ours_per=$(( (ours_many - ours) / 10000 ))
base_per=$(( (base_many - base) / 10000 ))
echo "rectangle: $ours_per per option; C baseline: $base_per per option"

echo "== growth with the number of arguments (x4) =="
mapfile -t small < <(repeated 2500)
ours_small=$(instructions "$program" "${small[@]}")
echo "2,500 options: $ours_small; 10,000 options: $ours_many;" \
  "ratio $(ratio "$ours_many" "$ours_small")"

echo "== help and diagnostic paths =="
echo "-h: $(instructions "$program" -h) instructions"
echo "-s1 1e3: $(instructions "$program" -s1 1e3) instructions"
# The tests' hostile value: 100,000 bytes that the quoted form escapes,
# controls, bytes that are not UTF-8, quotes and backslashes.
hostile=$(<"$(dirname "$0")/../tests/data/hostile-value")
echo "-s1 <100,000-byte hostile value>: $(instructions "$program" -s1 "$hostile") instructions"

echo "== growth with the length of a quoted value (x4) =="
short=$(head -c 8192 /dev/zero | tr '\0' '\001')
long=$(head -c 32768 /dev/zero | tr '\0' '\001')
ours_short=$(instructions "$program" -s1 "$short")
ours_long=$(instructions "$program" -s1 "$long")
echo "8 KiB value: $ours_short; 32 KiB value: $ours_long; ratio $(ratio "$ours_long" "$ours_short")"

# Minor page faults of one run: each stack or data page the run first
# touches costs one.
if [[ -x /usr/bin/time ]]; then
  echo "== minor page faults =="
  faults() {  # where stdout goes, command...
    local out=$1
    shift
    /usr/bin/time -f %R -o "$work/faults" "$@" >"$out" 2>/dev/null || true
    tail -n 1 "$work/faults"
  }
  echo "-s1 4 -s2 5: rectangle $(faults /dev/null "$program" -s1 4 -s2 5);" \
    "C floor $(faults /dev/null "$work/baseline" -s1 4 -s2 5)"
  echo "-s1 4 -s2 5 to a full disk (the write error path):" \
    "rectangle $(faults /dev/full "$program" -s1 4 -s2 5)"
  echo "-h: rectangle $(faults /dev/null "$program" -h)"
fi

if command -v hyperfine >/dev/null; then
  echo "== wall time, in one run =="
  commands=("$program -s1 4 -s2 5" "$work/baseline -s1 4 -s2 5")
  [[ -x $floor ]] && commands+=("$floor")
  hyperfine -N --warmup 200 --runs 3000 "${commands[@]}" --export-json "$work/time.json" >/dev/null
  # The fastest run of each: what the machine's noise cannot make faster.
  awk -F: '/"min"/ { gsub(/[ ,]/, "", $2); fastest[n++] = $2 }
           END { printf "fastest: rectangle %.1f us; C floor %.1f us (ratio %.3f)",
                 fastest[0] * 1e6,
                 fastest[1] * 1e6, fastest[0] / fastest[1]
                 if (n > 2) printf "; assembly floor %.1f us (rectangle %.3fx)", fastest[2] * 1e6,
                   fastest[0] / fastest[2]
                 print "" }' "$work/time.json"
fi
