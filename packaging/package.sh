#!/usr/bin/env bash
# Builds the release packages into build/packages/, each with its checksum
# file (<package>.sha256, from CPack) beside it: the static .tar.gz (on musl)
# and the .deb for x86-64 Linux; with --windows the .zip and the .msi of
# 64-bit and of 32-bit (x86) Windows; with
# --cross a static .tar.gz (on musl) and a .deb for each other architecture
# that Debian releases; with --linux both, every Linux architecture's
# .tar.gz and .deb. --next-version repacks this version's .deb as the
# next patch version, into build/packages/next/: the .deb to upgrade to.
# Timestamps come from SOURCE_DATE_EPOCH, by default the last commit's time,
# so the same commit gives the same bytes. A preset's build folder that is
# there already (build/<preset>, the checks' own or a developer's) is used
# as it is; otherwise packaging makes one of its own beside it,
# build/package-<preset>, which builds only what ships (no tests, no
# benchmarks) and leaves build/<preset> to README's build. --cross reads each architecture's
# libc6 from build/target-libc, fetched first where it is missing
# (packaging/fetch_target_libc.sh; .ci/run fetches it with what it installs,
# so that the checks' packaging needs no network).
# --source writes the commit's source archive, which README's build starts
# from: build/packages/rectangle-<version>-source.tar.gz.
# Usage: packaging/package.sh [--windows | --cross | --linux | --next-version | --source]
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
# dpkg-buildpackage pins it: the umask (the .deb's ar members take their
# modes from it) and the time zone (a .zip stores local times).
umask 022
export TZ=UTC
out=build/packages
if [[ ${1:-} == --source ]]; then
  archive=$out/rectangle-$(<VERSION)-source.tar.gz
  mkdir -p "$out"
  git archive --format=tar.gz --prefix="rectangle-$(<VERSION)/" -o "$archive" HEAD
  (cd "$out" && sha256sum -- "${archive##*/}" >"${archive##*/}.sha256")
  echo "$archive"
  exit 0
fi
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
else
  # What CPack's .deb generator runs.
  need file file
  need dpkg-shlibdeps dpkg-dev
fi
mkdir -p "$out"
cpack_options=()

# package_name: a package's name, by our CPack settings.
# shellcheck source=packaging/package_name.sh
source packaging/package_name.sh

# Builds a preset's packages and copies them, with their checksum files, to
# build/packages/. The folder is the preset's build folder under build/:
# the preset's name, or for cross and cross-musl the row that RECTANGLE_ARCH
# names, as <row> and <row>-musl.
build() {  # preset [folder]
  local preset=$1 folder=${2:-$1}
  local dir=build/$folder
  if [[ -f $dir/CMakeCache.txt ]]; then
    cmake --preset "$preset" >/dev/null
  else
    dir=build/package-$folder
    cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$dir" >/dev/null
  (cd "$dir" && fakeroot cpack "${cpack_options[@]}") >"$dir/cpack.log" 2>&1 ||
    { cat "$dir/cpack.log"; exit 1; }
  local suffixes=(deb) suffix made
  case $preset in
  windows*) suffixes=(zip msi) ;;
  musl | cross-musl) suffixes=(tar.gz) ;;
  esac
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
native() {
  build musl
  build release
}
cross() {
  # Every architecture's libc6 is there before anything is built.
  packaging/fetch_target_libc.sh
  while read -r architecture _ <&3; do
    RECTANGLE_ARCH=$architecture build cross-musl "$architecture-musl"
    # dpkg-shlibdeps reads the target's libc6, its library and its symbols
    # file, as if it were being built beside the command: the package from
    # Debian's archive, unpacked with its control files. Installing it
    # would need the same version as this machine's libc6, which an
    # architecture out of security support may not have.
    libc=build/target-libc/$architecture
    rm -rf "$libc/root"
    dpkg-deb -x "$libc"/libc6_*.deb "$libc/root"
    dpkg-deb -e "$libc"/libc6_*.deb "$libc/root/DEBIAN"
    # Links to absolute paths point into the unpacked root, so that
    # qemu-user -L finds the loader there too.
    find "$libc/root" -type l -lname '/*' -print0 |
      while IFS= read -r -d '' link; do ln -sfnr "$libc/root$(readlink "$link")" "$link"; done
    multiarch=$(dpkg-architecture -a "$architecture" -q DEB_HOST_MULTIARCH 2>/dev/null)
    cpack_options=(-D "CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS=$PWD/$libc/root/lib/$multiarch")
    DEB_HOST_ARCH=$architecture RECTANGLE_ARCH=$architecture build cross "$architecture"
    cpack_options=()
  done 3< <(packaging/architectures.sh)
}
case ${1:-} in
--windows)
  build windows
  build windows-i686
  ;;
--cross) cross ;;
--linux)
  native
  cross
  ;;
*) native ;;
esac
cat "$out"/*.sha256
