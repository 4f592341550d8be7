#!/usr/bin/env bash
# Makes the release of the commit CI checked, tagged v<version>: every package
# as the check `reproducible` builds them (packaging/package.sh, as root, in a
# fresh clone), into build/packages/ with their .sha256 and one SHA256SUMS,
# the folder an APT repository signed with the release key. Each step says so.
# Usage: packaging/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
fail() { echo "release.sh: $*" >&2; exit 1; }
step() { echo "== $(date -u +%T) $*"; }
step "release $version: the tree, its tag and the release key"
[[ -z $(git status --porcelain) ]] ||
  fail "the tree differs from its commit (git status): commit or put the changes away"
grep -qx "v$version" <<<"$(git tag --points-at HEAD)" ||
  fail "this commit has no tag v$version: tag the commit that CI checked"
packaging/apt_repository.sh --key
work=build/release-work
rm -rf "$work" build/packages
git clone --quiet . "$work"
RECTANGLE_CACHE=$(realpath -m "${RECTANGLE_CACHE:-build/cache}")
export RECTANGLE_CACHE
step "the Linux packages, in the build roots (kept in $RECTANGLE_CACHE for the day)"
(cd "$work" && packaging/package.sh --linux >/dev/null)
step "the Windows packages"
(cd "$work" && packaging/package.sh --windows >/dev/null)
mkdir -p build/packages
published='*.deb *.tar.gz *.zip *.msi *.dsc *.tar.xz *.buildinfo'
top=$PWD
# shellcheck disable=SC2086 # the patterns, expanded in the folder
(cd "$work/build/packages" &&
  for pattern in $published; do cp $pattern $pattern.sha256 "$top/build/packages/"; done)
rm -rf "$work"
step "SHA256SUMS, and the APT repository, signed"
# shellcheck disable=SC2086
(cd build/packages && sha256sum -- $published >SHA256SUMS)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) packaging/apt_repository.sh build/packages
step "done: build/packages/ is the release; publish it at the repository's address"
