#!/usr/bin/env bash
# Prints each Linux architecture of packaging/architectures.txt but this
# machine's own, one a line, for the scripts to read: Debian's name, the
# processor in the .tar.gz's name, the qemu-user emulator and the GNU
# triple, separated by spaces.
# Usage: packaging/architectures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
awk -F' *[|] *' '!/^#/ && NF > 1 && $5 != "-" { print $1, $4, $5, $2 }' packaging/architectures.txt
