#!/usr/bin/env bash
# Makes the release of the commit that CI checked: refuses a tree with
# changes and a commit without its tag v<VERSION>, then builds every
# package as the check `reproducible` builds them (packaging/package.sh --linux,
# then --windows, in a fresh clone of the commit, with the other
# architectures' libc6, which packaging/fetch_target_libc.sh fetches), into
# build/packages/, each with its .sha256, with the source archive that
# README's build starts from, all in one SHA256SUMS: what is published.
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
# The other architectures' libc6, which the .debs' Depends are read from.
packaging/fetch_target_libc.sh
libc=$(compgen -G 'build/target-libc/*/libc6_*.deb')
# The paths are one a line, without spaces.
# shellcheck disable=SC2086
cp --parents $libc "$work/"
(cd "$work" && packaging/package.sh --linux >/dev/null && packaging/package.sh --windows >/dev/null &&
  packaging/package.sh --source >/dev/null)
mkdir -p build/packages
cp "$work"/build/packages/*.{deb,tar.gz,zip,msi,sha256} build/packages/
rm -rf "$work"
(cd build/packages && sha256sum -- *.deb *.tar.gz *.zip *.msi >SHA256SUMS && cat SHA256SUMS)
