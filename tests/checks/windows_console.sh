#!/usr/bin/env bash
# rectangle.exe under Wine on a terminal (script(1)'s pseudo-terminal), its streams a console:
# non-ASCII text in a diagnostic reaches the screen intact.
# Usage: tests/checks/windows_console.sh path/to/rectangle.exe
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
exe=${1:-build/windows/rectangle.exe}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
# The build's own prefix; the Wine server is ended and waited for, as it writes the prefix.
WINEPREFIX="$PWD/$(dirname "$exe")/wineprefix"
export WINEDEBUG=-all WINEPREFIX LANG=C.UTF-8
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w; rm -rf "$work"' EXIT
status=0
screen=$(script -qec "$wine $exe -s1 '日本ä'" /dev/null </dev/null) || status=$?
[[ $status == 2 ]] || fail "console run: status $status, expected 2"
expected='invalid value "日本ä" for flag -s1: parse_int64: parsing "日本ä": invalid syntax'
if ! grep -qF "$expected" <<<"$screen"; then
  echo "console run: the diagnostic did not reach the screen intact:" >&2
  printf '%s\n' "$screen" | od -c | head -20 >&2
  exit 1
fi
echo "console: non-ASCII diagnostic displayed intact"
