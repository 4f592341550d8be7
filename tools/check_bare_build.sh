#!/usr/bin/env bash
# Builds a preset on a bare Debian 12 (a fresh copy of the clean root
# `bare`, tools/clean_root.sh) from the committed tree, after installing only
# the Debian packages that packaging/debian-packages.txt lists for that
# preset: the list is all a new user needs.
# Usage: tools/check_bare_build.sh PRESET   (needs root, and the image:
#        tools/clean_root.sh image bare)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: tools/check_bare_build.sh PRESET}
packages=$(awk -v preset="$preset" '$1 == preset { $1 = ""; print }' packaging/debian-packages.txt | xargs)
[[ -n $packages ]] || { echo "packaging/debian-packages.txt lists no packages for $preset" >&2; exit 1; }
# The committed tree, as a new user's clone has it.
mkdir -p build/checks
source=build/checks/bare-build-source.tar
git archive --format=tar -o "$source" HEAD
echo "$preset: apt-get install $packages"
tools/clean_root.sh run bare "apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null &&
  project=\$(mktemp -d) && tar -xf $source -C \$project && cd \$project &&
  cmake --preset $preset >/dev/null && cmake --build --preset $preset >/dev/null &&
  ls -l build/$preset/rectangle* | grep -v '\.[0-9]$'"
