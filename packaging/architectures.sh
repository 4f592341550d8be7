#!/usr/bin/env bash
# Prints each row of packaging/architectures.txt (of one release): Debian's
# name, the .tar.gz's processor, the emulator and the release.
# Usage: packaging/architectures.sh [SUITE]
set -euo pipefail
cd "$(dirname "$0")/.."
awk -F' *[|] *' -v suite="${1:-}" '!/^#/ && NF > 1 && (suite == "" || $NF == suite) {
  print $1, $3, $4, $NF }' packaging/architectures.txt
