#!/usr/bin/env bash
# Holds what names the options outside the code to the command's own option
# table: each completion (bash, zsh, fish) offers exactly the options that
# the help listing shows, with one dash and with two, and the help
# spellings -h and --help, which the command must take as a help request;
# the manual names each, and the fuzz dictionary holds each.
# Usage: tools/check_option_spellings.sh path/to/rectangle
set -euo pipefail
program=$(realpath "$1")
cd "$(dirname "$0")/.."
failed=0
fail() {
  echo "FAIL  $*"
  failed=1
}

# The option table, as the help listing shows it: "  -s1 int".
help_listing=$("$program" -h 2>&1 >/dev/null) && fail "-h exits 0"
mapfile -t names < <(sed -n 's/^  -\([^ ]*\) .*/\1/p' <<<"$help_listing")
((${#names[@]})) || fail "no option in the help listing"
help_spellings=(-h --help)
for spelling in "${help_spellings[@]}"; do
  status=0
  output=$("$program" "$spelling" 2>&1 >/dev/null) || status=$?
  [[ $status == 2 && $output == "$help_listing" ]] || fail "$spelling is not a help request"
done
expected=$(for name in "${names[@]}"; do printf -- '-%s\n--%s\n' "$name" "$name"; done
  printf '%s\n' "${help_spellings[@]}")
expected=$(sort <<<"$expected")
echo "the option table and the help spellings: $(xargs <<<"$expected")"

same() {  # what, the spellings it has
  local got
  got=$(sort <<<"$2")
  if [[ $got == "$expected" ]]; then
    echo "ok    $1"
  else
    fail "$1 has: $(xargs <<<"$got")"
  fi
}

# What each shell offers for a word that is just a dash, where options are
# read, as its completion function computes it.
# The variables are bash's completion interface, set for the sourced function.
# shellcheck disable=SC2016
same "bash completion" "$(bash --norc --noprofile -c '
  source completions/rectangle.bash
  COMP_WORDS=(rectangle -) COMP_CWORD=1
  _rectangle
  printf "%s\n" "${COMPREPLY[@]}"')"
# zsh's completion system stands in: what _describe is given is what zsh
# offers.
# shellcheck disable=SC2016
same "zsh completion" "$(zsh -f -c '
  _describe() { local entry; for entry in ${(P)${@[-1]}}; do print -r -- ${entry%%:*}; done }
  _message() { :; }
  _files() { :; }
  words=(rectangle -) CURRENT=2 PREFIX=-
  _rectangle() { source completions/_rectangle; }
  _rectangle')"
same "fish completion" "$(fish --no-config -c '
  source completions/rectangle.fish
  complete -C"rectangle -"' | cut -f1)"

# The manual as groff renders it, and the fuzzer's dictionary.
manual=$(groff -man -Tutf8 -P-cbou docs/rectangle.1.in 2>/dev/null)
while read -r spelling; do
  grep -qE -- "(^|[^-[:alnum:]])$spelling([^[:alnum:]]|\$)" <<<"$manual" ||
    fail "the manual does not name $spelling"
  grep -qxF -- "\"$spelling\"" fuzz/options.dict || fail "fuzz/options.dict lacks $spelling"
done <<<"$expected"
((failed)) || echo "ok    the manual and the fuzz dictionary name each"
exit "$failed"
