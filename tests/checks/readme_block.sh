#!/usr/bin/env bash
# The lines of the code block after the marker `<!-- NAME -->` in README.md, or those that LINES
# names (sed's address), `<version>` the changelog's: the checks run what a reader copies.
# Usage: tests/checks/readme_block.sh NAME [LINES]
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
name=${1:?usage: tests/checks/readme_block.sh NAME}
block=$(awk -v marker="<!-- $name -->" '
  $0 == marker { found = 1; next }
  found && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }' README.md)
[[ -n $block ]] || { echo "README.md has no block after <!-- $name -->" >&2; exit 1; }
[[ -z ${2:-} ]] || block=$(sed -n "${2}p" <<<"$block")
[[ -n $block ]] || { echo "README.md's block $name has no lines $2" >&2; exit 1; }
printf '%s\n' "${block//<version>/$version}"
