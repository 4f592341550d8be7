#!/usr/bin/env bash
# Builds the release packages into build/packages/, with SHA256SUMS beside
# them: the static .tar.gz and the .deb for x86-64 Linux; with --windows the
# .zip and the .msi; with --cross a static .tar.gz for i386, armhf, arm64
# and s390x and a .deb for arm64 and armhf. Timestamps come from the last
# commit (SOURCE_DATE_EPOCH), so the same commit gives the same bytes.
# Usage: tools/package.sh [--windows | --cross]
set -euo pipefail
cd "$(dirname "$0")/.."
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
out=build/packages
mkdir -p "$out"

build() {  # preset, then the package files it makes (relative to its build folder)
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
  for file in "$@"; do rm -f "build/$preset/$file"; done
  cpack --preset "$preset" >"build/$preset/cpack.log" 2>&1 || { cat "build/$preset/cpack.log"; exit 1; }
  for file in "$@"; do cp "build/$preset/$file" "$out/"; done
}

version=$(sed -n 's/^project(rectangle VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ ${1:-} == --windows ]]; then
  build windows "rectangle-$version-Windows-x86_64.zip" "rectangle-$version-Windows-x86_64.msi"
elif [[ ${1:-} == --cross ]]; then
  build i386 "rectangle-$version-Linux-i686.tar.gz"
  build armhf "rectangle-$version-Linux-arm.tar.gz"
  build arm64 "rectangle-$version-Linux-aarch64.tar.gz"
  build s390x "rectangle-$version-Linux-s390x.tar.gz"
  # dpkg-shlibdeps reads the target's libc6 (installed for that
  # architecture) with the target's objdump.
  DEB_HOST_ARCH=arm64 build arm64-deb "rectangle_${version}_arm64.deb"
  DEB_HOST_ARCH=armhf build armhf-deb "rectangle_${version}_armhf.deb"
else
  build release "rectangle-$version-Linux-x86_64.tar.gz"
  build dynamic "rectangle_${version}_$(dpkg --print-architecture).deb"
fi
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum >SHA256SUMS)
cat "$out/SHA256SUMS"
