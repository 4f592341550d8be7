#!/usr/bin/env bash
# Builds a preset on a bare Debian 12 (a throwaway root, made by the
# workplace's fresh-debian tool from the committed state) after installing
# only the Debian packages that packaging/debian-packages.txt lists for that
# preset: the list is all a new user needs.
# Usage: tools/check_bare_build.sh PRESET   (needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: tools/check_bare_build.sh PRESET}
fresh=../shared/tools/fresh-debian
[[ -x $fresh ]] || { echo "no $fresh here" >&2; exit 1; }
packages=$(awk -v preset="$preset" '$1 == preset { $1 = ""; print }' packaging/debian-packages.txt | xargs)
[[ -n $packages ]] || { echo "packaging/debian-packages.txt lists no packages for $preset" >&2; exit 1; }
echo "$preset: apt-get install $packages"
"$fresh" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null &&
  cmake --preset $preset >/dev/null && cmake --build --preset $preset >/dev/null &&
  ls -l build/$preset/rectangle* | grep -v '\.[0-9]$'"
