#!/usr/bin/env bash
# The lines of packaging/debian-packages.txt, one with <debian> once for each row but this
# machine's (of the release SUITE): with no NAME every line, "NAME package...", with NAMEs
# their packages, once each, for `apt-get install`.
# Usage: packaging/package_list.sh [--suite SUITE] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
suite=
[[ ${1:-} != --suite ]] || { suite=${2:?usage: --suite SUITE}; shift 2; }
rows=$(packaging/architectures.sh "$suite" | awk -v native="$(dpkg --print-architecture)" \
  '$1 != native { print $1 }' | xargs)
all=$(awk -v rows="$rows" '!/^(#|$)/ {
  if (!index($0, "<debian>")) { print; next }
  n = split(rows, row, " ")
  for (i = 1; i <= n; i++) { line = $0; gsub(/<debian>/, row[i], line); print line } }' \
  packaging/debian-packages.txt | tr -s ' ')
(($#)) || { echo "$all" && exit; }
for name; do
  grep -q "^$name " <<<"$all" || { echo "packaging/debian-packages.txt has no line $name" >&2
    exit 1; }
done
awk -v names=" $* " 'index(names, " " $1 " ") { for (i = 2; i <= NF; i++) print $i }' <<<"$all" |
  sort -u | xargs
