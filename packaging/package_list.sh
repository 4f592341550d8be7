#!/usr/bin/env bash
# Reads packaging/debian-packages.txt. A line that names a row's fields
# (<triple>, <debian>) stands for one line per other architecture of
# packaging/architectures.txt, or for ARCH's alone, with its fields filled in.
# With no NAME: every line but the comments, "NAME package...". With NAMEs:
# the packages of those lines, once each, for `apt-get install`.
# Usage: packaging/package_list.sh [--arch ARCH] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
arch=
if [[ ${1:-} == --arch ]]; then
  arch=${2:?usage: packaging/package_list.sh [--arch ARCH] [NAME...]}
  shift 2
fi
rows=$(packaging/architectures.sh)
lines() {
  local name packages debian triple packages_of_row
  while read -r name packages; do
    if [[ $packages != *'<'* ]]; then
      echo "$name $packages"
      continue
    fi
    while read -r debian _ _ triple; do
      [[ -z $arch || $arch == "$debian" ]] || continue
      packages_of_row=${packages//<triple>/$triple}
      echo "$name ${packages_of_row//<debian>/$debian}"
    done <<<"$rows"
  done < <(grep -Ev '^(#|$)' packaging/debian-packages.txt)
}
if (($# == 0)); then
  lines
  exit
fi
all=$(lines)
for name; do
  grep -q "^$name " <<<"$all" || { echo "packaging/debian-packages.txt has no line $name" >&2; exit 1; }
done
awk -v names=" $* " 'index(names, " " $1 " ") { for (i = 2; i <= NF; i++) print $i }' <<<"$all" |
  sort -u | xargs
