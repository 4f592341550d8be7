#!/usr/bin/env bash
# Makes a release folder a signed APT repository: Packages (its .debs),
# Release (Origin, Label, Suite and Codename that never change, the date of
# SOURCE_DATE_EPOCH, by default the last commit's, no Valid-Until: an old
# release never stops updating), InRelease and SHA256SUMS.asc signed with
# the key RECTANGLE_RELEASE_KEY names in GnuPG's keyring, and that public
# key, rectangle.gpg. --key: only whether the key is there.
# Usage: packaging/apt_repository.sh FOLDER | --key
set -euo pipefail
fail() { echo "apt_repository.sh: $*" >&2; exit 1; }
folder=${1:?usage: packaging/apt_repository.sh FOLDER | --key}
key=${RECTANGLE_RELEASE_KEY:-}
for tool in gpg apt-ftparchive; do
  command -v $tool >/dev/null || fail "needs $tool (apt-get install gnupg apt-utils)"
done
[[ -n $key ]] || fail "no release key: make one once, as CONTRIBUTING.md says, keep it off the \
build machine but for the release, and set RECTANGLE_RELEASE_KEY to its fingerprint"
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || fail "GnuPG has no secret key $key"
[[ $folder != --key ]] || exit 0
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
cd "$folder"
rm -f Release InRelease
apt-ftparchive packages . >Packages 2>/dev/null
release=APT::FTPArchive::Release
apt-ftparchive -o $release::Origin=rectangle -o $release::Label=rectangle \
  -o $release::Suite=stable \
  -o $release::Codename=rectangle -o "$release::Date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")" \
  -o "$release::Architectures=$(sed -n 's/^Architecture: //p' Packages | sort -u | xargs)" \
  release . >"${TMPDIR:-/tmp}/Release.$$"
cat "${TMPDIR:-/tmp}/Release.$$" >Release && rm "${TMPDIR:-/tmp}/Release.$$"
sign() { gpg --batch --yes --quiet --local-user "$key!" "$@"; }
sign --clearsign --output InRelease Release
sign --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
gpg --batch --export "$key" >rectangle.gpg
