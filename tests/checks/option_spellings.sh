#!/usr/bin/env bash
# What names the options outside the code follows the command's option table, as its help
# listing shows it: -h and --help are help requests; the manual names each option with one dash
# and with two, and each help spelling; the fuzz dictionary holds each.
# Usage: tests/checks/option_spellings.sh path/to/rectangle
program=$(realpath "$1")
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

# The option table, as the help listing shows it: "  -s1 int".
help_listing=$("$program" -h 2>&1 >/dev/null) && failing "-h exits 0"
mapfile -t names < <(sed -n 's/^  -\([^ ]*\) .*/\1/p' <<<"$help_listing")
((${#names[@]})) || failing "no option in the help listing"
help_spellings=(-h --help)
for spelling in "${help_spellings[@]}"; do
  status=0
  output=$("$program" "$spelling" 2>&1 >/dev/null) || status=$?
  [[ $status == 2 && $output == "$help_listing" ]] || failing "$spelling is not a help request"
done
expected=$(for name in "${names[@]}"; do printf -- '-%s\n--%s\n' "$name" "$name"; done
  printf '%s\n' "${help_spellings[@]}")
expected=$(sort <<<"$expected")
echo "the option table and the help spellings: $(xargs <<<"$expected")"

manual=$(groff -man -Tutf8 -P-cbou docs/rectangle.1.in 2>/dev/null)
while read -r spelling; do
  grep -qE -- "(^|[^-[:alnum:]])$spelling([^[:alnum:]]|\$)" <<<"$manual" ||
    failing "the manual does not name $spelling"
  grep -qxF -- "\"$spelling\"" fuzz/options.dict || failing "fuzz/options.dict lacks $spelling"
done <<<"$expected"
((failed)) || echo "ok    the manual and the fuzz dictionary name each"
exit "$failed"
