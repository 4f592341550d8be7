#!/usr/bin/env bash
# What a user meets once the command is installed, in a clean Debian 12 root
# (run it there: tools/clean_root.sh run user 'tools/check_installed.sh deb'):
#   deb    the .deb installed with dpkg: the completions in bash, zsh and fish
#          as each starts by default, and the manual as `man rectangle`
#          renders it; then upgraded to this tree built as the next version,
#          and purged: no file or folder of it is left behind;
#   local  `cmake --install build/musl --prefix /usr/local`: the completions
#          and the manual likewise.
# Needs the .deb in build/packages (tools/package.sh) and, for the upgrade,
# in build/packages/next (tools/package.sh --next-version); for local, the
# musl build.
# Usage: tools/check_installed.sh deb|local
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f /etc/debian_version && $(id -u) == 0 ]] || { echo "run this as root in a clean root" >&2; exit 1; }
version=$(<VERSION)
architecture=$(dpkg --print-architecture)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# Every file and folder of the system, but for the pseudo file systems, the
# scratch folders, this tree and the package manager's own records, which
# an install changes by design.
snapshot() {
  find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /run -o -path "$PWD" \
    -o -path /var/lib/dpkg -o -path /var/log -o -path /var/cache/man -o -path /var/cache/debconf \
    -o -path /root \) -prune -o -print | LC_ALL=C sort
}

case ${1:-} in
deb)
  deb=build/packages/rectangle_${version}_$architecture.deb
  next=$(echo build/packages/next/rectangle_*_"$architecture".deb)
  [[ -f $deb && -f $next ]] || { echo "no $deb or next version: run tools/package.sh and --next-version" >&2; exit 1; }
  before=$(snapshot)
  echo "== the .deb, installed =="
  dpkg -i "$deb" >/dev/null
  tools/check_completions.sh /usr || fail "completions of the .deb"
  tools/check_manual.sh /usr/bin/rectangle || fail "manual of the .deb"
  echo "== upgraded to $(dpkg-deb -f "$next" Version) =="
  dpkg -i "$next" >/dev/null
  [[ $(dpkg-query -W -f='${Version}' rectangle) == "$(dpkg-deb -f "$next" Version)" ]] ||
    fail "the upgrade left version $(dpkg-query -W -f='${Version}' rectangle)"
  [[ $(rectangle -s1 4 -s2 5) == $'pinta-ala 20\npiiri 18' ]] || fail "the upgraded command's report"
  tools/check_completions.sh /usr >/dev/null || fail "completions after the upgrade"
  echo "== purged =="
  dpkg --purge rectangle >/dev/null
  if left=$(diff <(echo "$before") <(snapshot)); then
    echo "nothing left behind"
  else
    fail "the purge left the system changed:"$'\n'"$left"
  fi
  ;;
local)
  [[ ! -e /usr/local/bin/rectangle ]] || { echo "/usr/local/bin/rectangle is in the way" >&2; exit 1; }
  echo "== cmake --install build/musl --prefix /usr/local =="
  cmake --install build/musl --prefix /usr/local >/dev/null
  tools/check_completions.sh /usr/local || fail "completions from /usr/local"
  tools/check_manual.sh /usr/local/bin/rectangle || fail "manual from /usr/local"
  ;;
*)
  sed -n '/^# Usage/p' "$0" >&2
  exit 2
  ;;
esac
exit "$failed"
