#!/usr/bin/env bash
# Start-up and scaling cost of the command against a minimal C program built
# with the same flags and link mode (bench/baseline.c, built beside it).
# Instruction counts come from callgrind (repeatable on a noisy machine);
# wall time from one paired hyperfine run.
#
# Usage: bench/measure.sh [build-dir]   (default: build/release, the static
# binary; build/dynamic measures the C library linked dynamically)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/release}")
program=$build/rectangle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bench/rectangle_c_baseline" "$work/baseline"
echo "link mode: $(file -b "$program" | grep -o 'static-pie linked\|dynamically linked\|statically linked')"

# Instructions executed by one run of a command, from start to exit.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1 || true
  awk '/^summary:/ { print $2 }' "$work/out"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Arguments: -s1 N repeated `count` times.
repeated() {
  local count=$1
  for ((i = 0; i < count; i++)); do printf -- '-s1\n%d\n' "$i"; done
}

echo "== one report run: -s1 4 -s2 5 =="
ours=$(instructions "$program" -s1 4 -s2 5)
base=$(instructions "$work/baseline" -s1 4 -s2 5)
echo "rectangle: $ours instructions; C baseline: $base; ratio $(ratio "$ours" "$base")"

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
echo "2,500 options: $ours_small; 10,000 options: $ours_many; ratio $(ratio "$ours_many" "$ours_small")"

echo "== diagnostic paths =="
echo "-s1 1e3: $(instructions "$program" -s1 1e3) instructions"
# 100,000 bytes that the quoted form escapes: controls, bytes that are not
# UTF-8, quotes and backslashes.
hostile=$(head -c 100000 /dev/zero | tr '\0' '\001' | sed 's/\x01\x01\x01\x01\x01/\x01\x80"\\\xc3/g')
echo "-s1 <100,000-byte hostile value>: $(instructions "$program" -s1 "$hostile") instructions"

echo "== growth with the length of a quoted value (x4) =="
short=$(head -c 8192 /dev/zero | tr '\0' '\001')
long=$(head -c 32768 /dev/zero | tr '\0' '\001')
ours_short=$(instructions "$program" -s1 "$short")
ours_long=$(instructions "$program" -s1 "$long")
echo "8 KiB value: $ours_short; 32 KiB value: $ours_long; ratio $(ratio "$ours_long" "$ours_short")"

if command -v hyperfine >/dev/null; then
  echo "== wall time, paired =="
  hyperfine -N --warmup 50 --runs 2000 \
    "$program -s1 4 -s2 5" "$work/baseline -s1 4 -s2 5" --export-json "$work/time.json" \
    >/dev/null
  # The median resists the outliers that a shared machine produces.
  awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); medians[n++] = $2 }
           END { printf "median: rectangle %.1f us; C baseline %.1f us; ratio %.3f\n",
                 medians[0] * 1e6, medians[1] * 1e6, medians[0] / medians[1] }' "$work/time.json"
fi
