#!/usr/bin/env bash
# Builds the same commit again, in a fresh clone whose path differs in
# length from the first build's, at another time, and compares every
# artifact byte for byte: the .debs, the .tar.gz of every architecture
# (static binaries on musl), the .zip, the .msi, the x86-64 static binary
# and the .exe. On a difference, diffoscope says what differs.
# The first build is this tree's own packages (tools/package.sh with no
# option, --windows and --cross, as tools/check_packages.sh makes them)
# when --against-this-tree is given and the tree is the commit, unchanged;
# otherwise a first fresh clone is built too.
# Usage: tools/check_reproducible.sh [--against-this-tree]
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts() {  # folder: what its packaging made
  (cd "$1" && ls build/packages/*.deb build/packages/*.tar.gz build/packages/*.zip \
    build/packages/*.msi build/packages/SHA256SUMS build/musl/rectangle build/windows/rectangle.exe)
}

build_in() {  # folder
  git clone --quiet "$PWD" "$1"
  (
    cd "$1"
    for preset in musl release windows arm64 armhf i386-musl armhf-musl arm64-musl s390x-musl; do
      cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null
    done
    tools/package.sh >/dev/null
    tools/package.sh --windows >/dev/null
    tools/package.sh --cross >/dev/null
  )
}

if [[ ${1:-} == --against-this-tree ]]; then
  [[ -z $(git status --porcelain --untracked-files=no) ]] ||
    { echo "the tree differs from its commit: its packages are not the commit's" >&2; exit 1; }
  first=$PWD
  echo "first build: this tree's packages"
else
  first=$work/a
  build_in "$first"
  sleep 2  # another time of day, to the second
fi
second=$work/a-second-clone-in-a-folder-with-a-much-longer-name
build_in "$second"

failed=0
[[ $(artifacts "$first") == "$(artifacts "$second")" ]] ||
  { echo "the builds made different files:"; diff <(artifacts "$first") <(artifacts "$second"); failed=1; }
while read -r name; do
  if cmp -s "$first/$name" "$second/$name"; then
    echo "same bytes: $name ($(sha256sum <"$first/$name" | cut -c1-16)…)"
  else
    echo "DIFFERENT: $name"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$first/$name" "$second/$name" | head -100 || true
    fi
    failed=1
  fi
done < <(artifacts "$first")
exit "$failed"
