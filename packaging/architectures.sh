#!/usr/bin/env bash
# Prints each row of packaging/architectures.txt, or those of one Debian
# release, one a line, for the scripts to read: Debian's name, the
# processor in the .tar.gz's name, the qemu-user emulator and the release,
# separated by spaces.
# Usage: packaging/architectures.sh [SUITE]
set -euo pipefail
cd "$(dirname "$0")/.."
awk -F' *[|] *' -v suite="${1:-}" '!/^#/ && NF > 1 && (suite == "" || $NF == suite) { print $1, $3, $4, $NF }' packaging/architectures.txt
