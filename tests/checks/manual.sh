#!/usr/bin/env bash
# The manual's examples are the command's own bytes: each "$ rectangle ..." line of EXAMPLES is
# run, and what it prints (standard output and error) is what the page shows after it, as `man
# rectangle` renders it on 80 columns (tabs expanded, as a terminal shows them), or in the HTML
# manual (tabs kept).
# Usage: tests/checks/manual.sh path/to/rectangle [manual.html]
program=$(realpath "$1")
html=${2:+$(realpath "$2")}
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

if [[ -z $html ]]; then
  # The page man finds for "rectangle", rendered afresh: a formatted copy
  # kept from an earlier version would hide this one.
  page=$(man -w rectangle)
  MANWIDTH=80 man -l "$page" >"$work/page"
  # A line at the margin is a heading, or the footer.
  awk '/^[^ ]/ { inside = ($0 == "EXAMPLES"); next } inside' "$work/page" |
    sed -e 's/^       //' -e '/^$/d' >"$work/shown"
  render() { expand -t 8; }
else
  awk '/id="EXAMPLES"/ { inside = 1 } inside && /<pre>/ { shown = 1; sub(/.*<pre>/, "") }
       shown && /<\/pre>/ { sub(/<\/pre>.*/, ""); print; exit } shown' "$html" |
    sed -e 's/<[^>]*>//g' -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' |
    sed '/^$/d' >"$work/shown"
  render() { cat; }
fi
[[ -s $work/shown ]] || fail "no EXAMPLES section found"

: >"$work/expected"
examples=0
while IFS= read -r line; do
  [[ $line == '$ rectangle'* ]] || continue
  read -ra words <<<"${line#'$ rectangle'}"
  printf '%s\n' "$line" >>"$work/expected"
  # Under its own name; help and diagnostics end with status 2.
  { (exec -a rectangle "$program" "${words[@]}" 2>&1) || true; } | render >>"$work/expected"
  examples=$((examples + 1))
done <"$work/shown"

if diff -u "$work/expected" "$work/shown"; then
  echo "manual${html:+ ($html)}: $examples examples, each as the command prints it"
else
  echo "the manual's examples differ from the command's output (- command, + manual)" >&2
  exit 1
fi
