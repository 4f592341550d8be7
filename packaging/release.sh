#!/usr/bin/env bash
# Makes the release of the commit that CI checked, tagged v<VERSION> and
# unchanged: every package, as the check `reproducible` builds them
# (packaging/package.sh --linux, as root, and --windows, in a fresh clone),
# into build/packages/, each with its .sha256, all in one SHA256SUMS.
# Usage: packaging/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(<VERSION)
[[ -z $(git status --porcelain) ]] ||
  { echo "release.sh: the tree differs from its commit (git status): commit or put the changes away" >&2; exit 1; }
git tag --points-at HEAD | grep -qx "v$version" ||
  { echo "release.sh: this commit has no tag v$version: tag the commit that CI checked (git tag v$version)" >&2; exit 1; }
work=build/release-work
rm -rf "$work" build/packages
git clone --quiet . "$work"
# The clone makes its build root, or takes the day's, in this tree's cache.
RECTANGLE_CACHE=$(realpath -m "${RECTANGLE_CACHE:-build/cache}")
export RECTANGLE_CACHE
(cd "$work" && packaging/package.sh --linux >/dev/null && packaging/package.sh --windows >/dev/null)
mkdir -p build/packages
published='*.deb *.tar.gz *.zip *.msi *.dsc *.tar.xz *.buildinfo'
top=$PWD
# shellcheck disable=SC2086 # the patterns, expanded in the folder
(cd "$work/build/packages" && for pattern in $published; do cp $pattern $pattern.sha256 "$top/build/packages/"; done)
rm -rf "$work"
# shellcheck disable=SC2086
(cd build/packages && sha256sum -- $published >SHA256SUMS && cat SHA256SUMS)
