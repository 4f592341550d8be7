#!/usr/bin/env bash
# What a user meets once the command is installed, on this machine itself
# (run as root; everything is removed again afterwards):
#   the .deb installed with dpkg: the completions in bash, zsh and fish as
#   each starts by default, and the manual as `man rectangle` renders it;
#   the same after `cmake --install build/musl --prefix /usr/local`;
#   and the HTML manual of the Windows packages.
# Needs the .deb in build/packages (tools/package.sh) and the musl and
# windows builds.
# Usage: tools/check_installed.sh
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(<VERSION)
deb=build/packages/rectangle_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "no $deb: run tools/package.sh first" >&2; exit 1; }
[[ ! -e /usr/local/bin/rectangle ]] || { echo "/usr/local/bin/rectangle is in the way" >&2; exit 1; }

manifest=build/musl/install_manifest.txt
cleanup() {
  dpkg --purge rectangle >/dev/null 2>&1 || true
  [[ -f $manifest ]] && xargs -d '\n' rm -f <"$manifest"
  return 0
}
trap cleanup EXIT

echo "== the .deb, installed =="
dpkg -i "$deb" >/dev/null
tools/check_completions.sh /usr
tools/check_manual.sh /usr/bin/rectangle
dpkg --purge rectangle >/dev/null

echo "== cmake --install build/musl --prefix /usr/local =="
cmake --install build/musl --prefix /usr/local >/dev/null
tools/check_completions.sh /usr/local
tools/check_manual.sh /usr/local/bin/rectangle

echo "== the HTML manual of the .zip and the .msi =="
tools/check_manual.sh build/musl/rectangle build/windows/rectangle.html
