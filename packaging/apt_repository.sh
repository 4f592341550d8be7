#!/usr/bin/env bash
# Makes a release folder a signed APT repository: Packages (its .debs),
# Release (an Origin, Label, Suite and Codename that never change, its
# architectures, the date of SOURCE_DATE_EPOCH, by default the last
# commit's, and no Valid-Until: an old release never stops updating),
# InRelease, SHA256SUMS.asc (the folder's SHA256SUMS, signed) and the public
# key, rectangle.gpg, signed with the maintainer's key, whose fingerprint
# RECTANGLE_RELEASE_KEY names in GnuPG's keyring.
# Usage: packaging/apt_repository.sh FOLDER
set -euo pipefail
fail() { echo "apt_repository.sh: $*" >&2; exit 1; }
folder=${1:?usage: packaging/apt_repository.sh FOLDER}
key=${RECTANGLE_RELEASE_KEY:-}
[[ -n $key ]] || fail "no release key: make one once, off the build machine (gpg --quick-generate-key \
'rectangle releases <rectangle@users.noreply.invalid>' ed25519 sign never), and set RECTANGLE_RELEASE_KEY \
to its fingerprint where the key is"
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || fail "GnuPG has no secret key $key"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
cd "$folder"
rm -f Release InRelease
apt-ftparchive packages . >Packages 2>/dev/null
release=APT::FTPArchive::Release
apt-ftparchive -o $release::Origin=rectangle -o $release::Label=rectangle -o $release::Suite=stable \
  -o $release::Codename=rectangle -o "$release::Date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")" \
  -o "$release::Architectures=$(sed -n 's/^Architecture: //p' Packages | sort -u | xargs)" \
  release . >"${TMPDIR:-/tmp}/Release.$$"
cat "${TMPDIR:-/tmp}/Release.$$" >Release && rm "${TMPDIR:-/tmp}/Release.$$"
sign() { gpg --batch --yes --quiet --local-user "$key!" "$@"; }
sign --clearsign --output InRelease Release
sign --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
gpg --batch --export "$key" >rectangle.gpg
