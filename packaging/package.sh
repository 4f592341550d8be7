#!/usr/bin/env bash
# Builds the release packages into build/packages/, each with its checksum
# file (<package>.sha256) beside it: the static .tar.gz (on musl) for
# x86-64 Linux; with --cross the static .tar.gz of every other architecture
# of packaging/architectures.txt; with --debian the source package and
# every architecture's .deb and -dbgsym, with their .buildinfo and .changes,
# from Debian's own build (packaging/debian_build.sh) in the build root
# (tests/checks/clean_root.sh, made first where the day has none; needs
# root and mmdebstrap); with --windows the .zip and the .msi of 64-bit and
# of 32-bit (x86) Windows; with --linux all of the Linux ones.
# --next-version repacks this version's .deb as the next patch version,
# into build/packages/next/: the .deb to upgrade to.
# The .tar.gz, .zip and .msi take every timestamp from SOURCE_DATE_EPOCH, by
# default the last commit's time, so the same commit gives the same bytes;
# the Debian build takes the changelog's, as a rebuild of its source
# package does. A preset's build folder that is there already
# (build/<preset>, the checks' own or a developer's) is used as it is;
# otherwise packaging makes one of its own beside it,
# build/package-<preset>, which builds only what ships (no tests, no
# benchmarks) and leaves build/<preset> to README's build.
# Usage: packaging/package.sh [--cross | --debian | --windows | --linux | --next-version]
set -euo pipefail
cd "$(dirname "$0")/.."
# Every timestamp comes from one time: SOURCE_DATE_EPOCH as given, else the
# last commit's. Without either, the packages would carry the build time.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  command -v git >/dev/null ||
    { echo "package.sh: needs git (apt-get install git) or SOURCE_DATE_EPOCH set" >&2; exit 1; }
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
    { echo "package.sh: no commit to take the time from; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
  { echo "package.sh: SOURCE_DATE_EPOCH must be seconds since 1970: $SOURCE_DATE_EPOCH" >&2; exit 1; }
export SOURCE_DATE_EPOCH
# What else would reach the bytes from the builder's session, pinned as
# dpkg-buildpackage pins it: the umask (files the build makes take their
# modes from it) and the time zone (a .zip stores local times).
umask 022
export TZ=UTC
out=build/packages
need() {  # command, the Debian package that has it
  command -v "$1" >/dev/null || { echo "package.sh: needs $1 (apt-get install $2)" >&2; exit 1; }
}
need cmake cmake
# CPack's archives store each file's owner as it finds it: under fakeroot it
# finds root, whoever builds, as Debian's own package builds do.
need fakeroot fakeroot
if [[ ${1:-} == --windows ]]; then
  need wixl wixl
  need msibuild msitools
  need faketime faketime
fi
mkdir -p "$out"

# package_name: a package's name.
# shellcheck source=packaging/package_name.sh
source packaging/package_name.sh

# Builds a preset's packages and copies them, with their checksum files, to
# build/packages/. The folder is the preset's build folder under build/:
# the preset's name, or for cross and cross-musl the row that RECTANGLE_ARCH
# names, as <row> and <row>-musl.
build() {  # preset [folder]
  local preset=$1 folder=${2:-$1}
  local dir=build/$folder
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    dir=build/package-$folder
    cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$dir" >/dev/null
  (cd "$dir" && fakeroot cpack) >"$dir/cpack.log" 2>&1 ||
    { cat "$dir/cpack.log"; exit 1; }
  local suffixes=(tar.gz) suffix made
  [[ $preset == windows* ]] && suffixes=(zip msi)
  for suffix in "${suffixes[@]}"; do
    made=$dir/$(basename "$(package_name "$folder" "$suffix")")
    [[ -f $made ]] || { cat "$dir/cpack.log"; echo "package.sh: CPack made no $made" >&2; exit 1; }
    cp "$made" "$made.sha256" "$out/"
  done
}

if [[ ${1:-} == --next-version ]]; then
  # This version's .deb (packaging/package.sh made it first), its version one
  # patch level up: what piuparts upgrades to. Repacked, not rebuilt: an
  # upgrade goes by the package's version, and its files are this one's.
  deb=$(package_name release deb)
  next=$(awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' VERSION)
  unpacked=build/next-version
  rm -rf "$unpacked" "$out/next"
  dpkg-deb -R "$deb" "$unpacked"
  sed -i "s/^Version: .*/Version: $next/" "$unpacked/DEBIAN/control"
  mkdir -p "$out/next"
  fakeroot dpkg-deb -b "$unpacked" "$out/next/rectangle_${next}_$(dpkg-deb -f "$deb" Architecture).deb" >/dev/null
  rm -rf "$unpacked"
  ls "$out/next"
  exit 0
fi
cross() {
  while read -r architecture _ <&3; do
    RECTANGLE_ARCH=$architecture build cross-musl "$architecture-musl"
  done 3< <(packaging/architectures.sh)
}
# Each file the Debian build made for a release, with its checksum file.
debian() {
  local folder=build/debian file
  # shellcheck disable=SC2046 # one word a package
  tests/checks/clean_root.sh image build --build-root $(packaging/package_list.sh root-build)
  rm -rf "$folder"
  mkdir -p "$folder"
  git archive --prefix="rectangle-$(<VERSION)/" HEAD | tar -x -C "$folder"
  tests/checks/clean_root.sh run build packaging/debian_build.sh
  for file in "$folder"/*.{dsc,tar.xz,buildinfo,changes} "$folder"/*/*.{deb,buildinfo,changes}; do
    cp "$file" "$out/"
    (cd "$out" && sha256sum -- "${file##*/}" >"${file##*/}.sha256")
  done
}
case ${1:-} in
--windows)
  build windows
  build windows-i686
  ;;
--cross) cross ;;
--debian) debian ;;
--linux)
  build musl
  cross
  debian
  ;;
*) build musl ;;
esac
cat "$out"/*.sha256
