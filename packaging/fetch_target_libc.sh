#!/usr/bin/env bash
# Downloads the libc6 package of each other architecture that Debian
# releases (packaging/architectures.txt) into build/target-libc/<arch>/,
# where packaging/package.sh --cross reads it (and runs this where it lacks one):
# dpkg-shlibdeps takes each .deb's Depends from its library and symbols
# file. A package already there is kept; one downloaded before, into the
# cache ($RECTANGLE_CACHE, which .ci/run sets for the whole machine, else
# build/cache), is taken from there while apt's index offers the same
# version. Needs each architecture added to dpkg and apt's lists up to
# date (.ci/run does both, then runs this).
# Usage: packaging/fetch_target_libc.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${RECTANGLE_CACHE:-build/cache}/target-libc
mkdir -p "$cache"
missing=()
while read -r architecture _; do
  compgen -G "build/target-libc/$architecture/libc6_*_$architecture.deb" >/dev/null ||
    missing+=("libc6:$architecture")
done < <(packaging/architectures.sh)
((${#missing[@]})) || exit 0
# The versions the index offers, in one call: apt reads its lists afresh
# for each, which takes long with every architecture added.
versions=$(apt-cache show --no-all-versions "${missing[@]}" 2>/dev/null |
  awk '/^Architecture:/ { architecture = $2 } /^Version:/ { print architecture, $2 }')
download=()
for package in "${missing[@]}"; do
  architecture=${package#libc6:}
  folder=build/target-libc/$architecture
  mkdir -p "$folder"
  version=$(awk -v a="$architecture" '$1 == a { print $2 }' <<<"$versions")
  cached=$cache/libc6_${version//:/%3a}_$architecture.deb
  if [[ -n $version && -s $cached ]]; then
    cp "$cached" "$folder/"
  else
    download+=("$package")
  fi
done
((${#download[@]})) || exit 0
# apt's notes (run as root, the download is not sandboxed) go to a log,
# shown when it fails.
mkdir -p build/target-libc/download
(cd build/target-libc/download && apt-get download -q "${download[@]}" >download.log 2>&1) || {
  cat build/target-libc/download/download.log
  echo "fetch_target_libc.sh: cannot download ${download[*]} (dpkg --add-architecture for each; apt-get update)" >&2
  exit 1
}
for package in "${download[@]}"; do
  architecture=${package#libc6:}
  deb=$(compgen -G "build/target-libc/download/libc6_*_$architecture.deb")
  cp "$deb" "$cache/"
  mv "$deb" "build/target-libc/$architecture/"
done
rm -rf build/target-libc/download
