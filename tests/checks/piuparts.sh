#!/usr/bin/env bash
# Debian's piuparts on the .deb, in a clean Debian root of our own of the
# suite named (the clean root `bare-SUITE`, tests/checks/clean_root.sh):
# installed and purged, then installed from a local repository that serves
# this version and upgraded to the next one (this version's .deb repacked
# one patch level up: an upgrade goes by the package's version), and purged. It fails on a file left behind, a maintainer
# script's fault or a dependency that does not resolve. An upgrade it cannot set up it skips without failing, so its
# log must show the upgrade.
# Usage: tests/checks/piuparts.sh SUITE  (needs root, the .debs and the image)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
release=${1:?usage: tests/checks/piuparts.sh SUITE}
[[ $(id -u) == 0 ]] || fail "needs root"
need piuparts piuparts
# package_name: a package's name.
# shellcheck source=tests/checks/package_name.sh
source tests/checks/package_name.sh
deb=$PWD/$(package_name release deb)
[[ -f $deb ]] || fail "no $deb: run packaging/package.sh --linux"
next_deb=$work/rectangle_${next}_$(dpkg --print-architecture).deb
dpkg-deb -R "$deb" "$work/next"
sed -i "s/^Version: .*/Version: $next/" "$work/next/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next" "$next_deb" >/dev/null
image=$(tests/checks/clean_root.sh path "bare-$release")
[[ -s $image ]] || fail "no $image: run tests/checks/clean_root.sh image bare-$release --suite $release"
mkdir "$work/repository"
cp "$deb" "$work/repository/"
(cd "$work/repository" && dpkg-scanpackages . /dev/null >Packages 2>/dev/null)
gzip -c "$image" >"$work/base.tgz"
# The log stays in build/ for a reader; its lines of each test are shown.
log=build/piuparts-$release.log
rm -f "$log"
# Debian 13's debconf leaves an empty folder of its own in its cache after
# apt installs any package (`apt-get install hello` leaves it too), which
# no package owns: not ours to clean up.
if ! piuparts --basetgz "$work/base.tgz" --distribution "$release" ${mirror:+--mirror "$mirror"} \
  --ignore=/var/cache/debconf/tmp.ci/ --bindmount "$work/repository" \
  --extra-repo "deb [trusted=yes] file://$work/repository ./" \
  --log-file "$log" "$next_deb" >/dev/null 2>&1; then
  tail -60 "$log"
  echo "piuparts failed (its log: $log)" >&2
  exit 1
fi
grep -E 'INFO: (PASS|Installation of)|Unpacking rectangle|Purging configuration files for rectangle' "$log" |
  cut -c1-160
grep -q 'PASS: Installation, upgrade and purging tests' "$log" ||
  fail "piuparts did not test the upgrade (its log: $log)"
