#!/usr/bin/env bash
# Builds the same commit twice, in two fresh clones whose paths differ in
# length, at different times, and compares every artifact byte for byte:
# the .debs, the .tar.gz of every architecture (static binaries on musl),
# the .zip, the .msi, the x86-64 static binary and the .exe.
# On a difference, diffoscope says what differs.
# Usage: tools/check_reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
    cp build/musl/rectangle build/windows/rectangle.exe build/packages/
  )
}

build_in "$work/a"
sleep 2  # another time of day, to the second
build_in "$work/a-second-clone-in-a-folder-with-a-much-longer-name"

failed=0
for artifact in "$work/a/build/packages/"*; do
  name=$(basename "$artifact")
  other="$work/a-second-clone-in-a-folder-with-a-much-longer-name/build/packages/$name"
  if cmp -s "$artifact" "$other"; then
    echo "same bytes: $name ($(sha256sum <"$artifact" | cut -c1-16)…)"
  else
    echo "DIFFERENT: $name"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$artifact" "$other" | head -100 || true
    fi
    failed=1
  fi
done
exit "$failed"
