#!/usr/bin/env bash
# Prints the lines of packaging/debian-packages.txt without the comments; a
# line that names a row's fields (<triple>, <debian>) comes once for each
# other architecture of packaging/architectures.txt, or for ARCH alone,
# with that row's fields filled in.
# Usage: tools/package_list.sh [ARCH]
set -euo pipefail
cd "$(dirname "$0")/.."
rows=$(tools/architectures.sh)
while read -r name packages; do
  if [[ $packages != *'<'* ]]; then
    echo "$name $packages"
    continue
  fi
  while read -r debian _ _ triple; do
    [[ -z ${1:-} || $1 == "$debian" ]] || continue
    packages_of_row=${packages//<triple>/$triple}
    echo "$name ${packages_of_row//<debian>/$debian}"
  done <<<"$rows"
done < <(grep -Ev '^(#|$)' packaging/debian-packages.txt)
