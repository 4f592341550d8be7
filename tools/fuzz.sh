#!/usr/bin/env bash
# Fuzzes each target for a while (default 60 seconds each) with libFuzzer,
# AddressSanitizer and UBSan: the command line, then the UTF-16 conversions
# against ICU's. New corpus entries go to a scratch folder. An input that
# breaks the command line's invariants is saved in fuzz/crashes/, where the
# ordinary test suite replays it from then on; one that breaks the UTF-16
# conversions, in build/fuzz/utf16-crashes/, to become a row of
# tests/utf16_test.cpp (the tests never link ICU).
# Usage: tools/fuzz.sh [seconds] [extra libFuzzer options]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/command-line" "$scratch/utf16" build/fuzz/utf16-crashes
build/fuzz/fuzz/rectangle_fuzzer -max_total_time="$seconds" -dict=fuzz/options.dict \
  -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$@" "$scratch/command-line" fuzz/corpus
build/fuzz/fuzz/rectangle_utf16_fuzzer -max_total_time="$seconds" \
  -artifact_prefix=build/fuzz/utf16-crashes/ -print_final_stats=1 "$@" "$scratch/utf16"
