#!/usr/bin/env bash
# Debian's piuparts on the .deb in the clean root bare-SUITE: installed and purged, then
# installed from a local repository and upgraded to the next version (this .deb repacked one
# patch level up), and purged. It fails on a file left behind, a maintainer script's fault or a
# dependency that does not resolve; an upgrade it cannot set up it skips, so its log must show it.
# Usage: tests/checks/piuparts.sh SUITE  (as root, with the .debs and the image)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
release=${1:?usage: tests/checks/piuparts.sh SUITE}
[[ $(id -u) == 0 ]] || fail "needs root"
need piuparts piuparts
deb=$PWD/build/packages/rectangle_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb: run packaging/package.sh --linux"
next_deb=$work/rectangle_${next}_$(dpkg --print-architecture).deb
dpkg-deb -R "$deb" "$work/next"
sed -i "s/^Version: .*/Version: $next/" "$work/next/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next" "$next_deb" >/dev/null
image=$(packaging/clean_root.sh path "bare-$release")
[[ -f $image.packages ]] || fail "no $image: run packaging/clean_root.sh image bare-$release"
mkdir "$work/repository"
cp "$deb" "$work/repository/"
(cd "$work/repository" && dpkg-scanpackages . /dev/null >Packages 2>/dev/null)
flock -s "$image.lock" tar -C "$image" -c . | gzip -1 >"$work/base.tgz"
# The mirror the root was made from.
mirror=$(awk '$1 == "deb" { print $2; exit }' "$image/etc/apt/sources.list")
log=build/piuparts-$release.log
rm -f "$log"
# Debian 13's debconf leaves an empty folder in its cache after any install: not ours.
if ! piuparts --basetgz "$work/base.tgz" --distribution "$release" ${mirror:+--mirror "$mirror"} \
  --ignore=/var/cache/debconf/tmp.ci/ --bindmount "$work/repository" \
  --extra-repo "deb [trusted=yes] file://$work/repository ./" \
  --log-file "$log" "$next_deb" >/dev/null 2>&1; then
  tail -60 "$log"
  echo "piuparts failed (its log: $log)" >&2
  exit 1
fi
grep -E 'INFO: (PASS|Installation of)|Unpacking rectangle|Purging configuration files for rect' \
  "$log" | cut -c1-160
grep -q 'PASS: Installation, upgrade and purging tests' "$log" ||
  fail "piuparts did not test the upgrade (its log: $log)"
