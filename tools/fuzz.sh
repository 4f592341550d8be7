#!/usr/bin/env bash
# Fuzzes the command line for a while (default 60 seconds) with libFuzzer,
# AddressSanitizer and UBSan. New corpus entries go to a scratch folder; an
# input that breaks an invariant is saved in fuzz/crashes/, where the
# ordinary test suite replays it from then on.
# Usage: tools/fuzz.sh [seconds] [extra libFuzzer options]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build/fuzz/fuzz/rectangle_fuzzer -max_total_time="$seconds" -dict=fuzz/options.dict \
  -artifact_prefix=fuzz/crashes/ -print_final_stats=1 "$@" "$scratch" fuzz/corpus
