#!/usr/bin/env bash
# Reads packaging/debian-packages.txt, a line with <debian> once for each row
# but this machine's (of the release SUITE): with no NAME every line, "NAME
# package...", with NAMEs their packages, once each, for `apt-get install`.
# Usage: packaging/package_list.sh [--suite SUITE] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
suite=
if [[ ${1:-} == --suite ]]; then
  suite=${2:?usage: packaging/package_list.sh [--suite SUITE] [NAME...]}
  shift 2
fi
native=$(dpkg --print-architecture)
rows=$(packaging/architectures.sh "$suite" | awk -v native="$native" '$1 != native { print $1 }')
lines() {
  local name packages row
  while read -r name packages; do
    if [[ $packages != *'<debian>'* ]]; then
      echo "$name $packages"
      continue
    fi
    for row in $rows; do
      echo "$name ${packages//<debian>/$row}"
    done
  done < <(grep -Ev '^(#|$)' packaging/debian-packages.txt)
}
(($#)) || { lines && exit; }
all=$(lines)
for name; do
  grep -q "^$name " <<<"$all" ||
    { echo "packaging/debian-packages.txt has no line $name" >&2; exit 1; }
done
awk -v names=" $* " 'index(names, " " $1 " ") { for (i = 2; i <= NF; i++) print $i }' <<<"$all" |
  sort -u | xargs
