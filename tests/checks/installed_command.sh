#!/usr/bin/env bash
# The installed command on the PATH as a script meets it: each case's status and the bytes of
# standard output and error (the help listing as the manual's source shows it, not as the
# command writes it). Debian's autopkgtest runs it on the installed .deb.
# Usage: tests/checks/installed_command.sh
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
command -v rectangle >/dev/null || fail "rectangle is not on the PATH"
help=$(sed -n '/^Usage of rectangle:$/,/^\.DT$/{/^\.DT$/d;s/^\\&//;s/\\-/-/g;p}' \
  docs/rectangle.1.in)
help+=$'\n'
[[ $help == 'Usage of rectangle:'$'\n''  -s1 int'* ]] || fail "the manual's help listing: $help"
expect() {  # what, status, standard output, standard error, arguments...
  local status=0
  rectangle "${@:5}" >"$work/out" 2>"$work/err" || status=$?
  printf '%s' "$3" >"$work/expected-out"
  printf '%s' "$4" >"$work/expected-err"
  if [[ $status != "$2" ]] || ! cmp -s "$work/out" "$work/expected-out" ||
    ! cmp -s "$work/err" "$work/expected-err"; then
    failing "rectangle ${*:5}: status $status (expected $2), and what it wrote:"
    cat "$work/out" "$work/err" >&2
  else
    echo "ok: $1: rectangle ${*:5}"
  fi
}
expect "the report" 0 $'pinta-ala 20\npiiri 18\n' "" -s1 4 -s2 5
expect "the defaults" 0 $'pinta-ala 6\npiiri 10\n' ""
expect "an exact report" 0 \
  $'pinta-ala 85070591730234615865843651857942052864\npiiri -36893488147419103232\n' "" \
  -s1 -9223372036854775808 -s2 -9223372036854775808
expect "the help listing" 2 "" "$help" -h
expect "an unknown option" 2 "" $'flag provided but not defined: -x\n'"$help" -x
expect "a bad value" 2 "" \
  $'invalid value "abc" for flag -s1: parse_int64: parsing "abc": invalid syntax\n'"$help" -s1 abc
exit "$failed"
