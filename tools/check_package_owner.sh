#!/usr/bin/env bash
# The packages record owner and group 0 (root) whoever builds them: the
# committed tree, packaged by an ordinary user (nobody) in a folder of its
# own, gives a .tar.gz and a .deb whose every member is owned by 0/0, so
# that root's install hands no file or folder to the builder's uid.
# Usage: tools/check_package_owner.sh   (as root, to become nobody)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "check_package_owner.sh: needs root, to build as another user" >&2; exit 1; }
work=$(mktemp -d /tmp/rectangle-owner.XXXXXX)
trap 'rm -rf "$work"' EXIT
git archive --format=tar HEAD | tar -x -C "$work"
chown -R nobody:nogroup "$work"
chmod 755 "$work"
epoch=$(git log -1 --format=%ct)
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" SOURCE_DATE_EPOCH="$epoch" \
  bash -c "cd '$work' && tools/package.sh" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "tools/package.sh failed as nobody" >&2
  exit 1
fi
failed=0
owners() {  # name, then a tar listing on standard input
  local found
  found=$(awk '{ print $2 }' | sort -u | xargs)
  if [[ $found == 0/0 ]]; then
    echo "$1: every member 0/0"
  else
    echo "$1: members owned by $found, not 0/0"
    failed=1
  fi
}
for tarball in "$work"/build/packages/*.tar.gz; do
  tar -tvzf "$tarball" --numeric-owner | owners "$(basename "$tarball")"
done
for deb in "$work"/build/packages/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --numeric-owner | owners "$(basename "$deb") (data)"
  dpkg-deb --ctrl-tarfile "$deb" | tar -tv --numeric-owner | owners "$(basename "$deb") (control)"
done
exit "$failed"
