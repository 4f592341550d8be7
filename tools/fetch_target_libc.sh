#!/usr/bin/env bash
# Downloads the libc6 package of each other architecture that Debian
# releases (packaging/architectures.txt) into build/target-libc/<arch>/,
# where tools/package.sh --cross reads it without the network:
# dpkg-shlibdeps takes each .deb's Depends from its library and symbols
# file. A package already there is kept. Needs each architecture added to
# dpkg and apt's lists up to date (.ci/run does both, then runs this).
# Usage: tools/fetch_target_libc.sh
set -euo pipefail
cd "$(dirname "$0")/.."
while read -r architecture _; do
  folder=build/target-libc/$architecture
  compgen -G "$folder/libc6_*_$architecture.deb" >/dev/null && continue
  mkdir -p "$folder"
  # apt's notes (run as root, the download is not sandboxed) go to a log,
  # shown when it fails.
  (cd "$folder" && apt-get download -q "libc6:$architecture" >download.log 2>&1) || {
    cat "$folder/download.log"
    echo "fetch_target_libc.sh: cannot download libc6:$architecture (dpkg --add-architecture $architecture; apt-get update)" >&2
    exit 1
  }
done < <(tools/architectures.sh)
