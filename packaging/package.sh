#!/usr/bin/env bash
# Builds the release packages into build/packages/, each with its checksum
# file (<package>.sha256) beside it. With --linux, every Linux package of
# the rows of packaging/architectures.txt (or of the ROWs named), each in
# the build root of the release its row names (tests/checks/clean_root.sh,
# made first where the day has none; needs root and mmdebstrap) by Debian's
# own build (packaging/debian_build.sh): the source package, made in the
# oldest release's root, then each row's .deb and -dbgsym, with their
# .buildinfo and .changes, and its static .tar.gz on musl; the roots of two
# releases build side by side. With --windows the .zip and the .msi of
# 64-bit and of 32-bit (x86) Windows. --next-version repacks this
# version's amd64 .deb as the next patch version, into build/packages/next/:
# the .deb to upgrade to.
# The Linux packages take every time from the changelog, as a rebuild of
# the source package does; the .zip and the .msi from SOURCE_DATE_EPOCH, by
# default the last commit's time, so the same commit gives the same bytes.
# A preset's build folder that is there already (build/<preset>, the
# checks' own or a developer's) is used as it is; otherwise packaging makes
# one of its own beside it, build/package-<preset>, which builds only what
# ships (no tests, no benchmarks).
# Usage: packaging/package.sh --linux [ROW...] | --windows | --next-version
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
if [[ ${1:-} == --windows ]]; then
  need cmake cmake
  # CPack's archives store each file's owner as it finds it: under fakeroot
  # it finds root, whoever builds, as Debian's own package builds do.
  need fakeroot fakeroot
  need wixl wixl
  need msibuild msitools
  need faketime faketime
fi
mkdir -p "$out"

# package_name: a package's name.
# shellcheck source=packaging/package_name.sh
source packaging/package_name.sh

# Builds a Windows preset's packages and copies them, with their checksum
# files, to build/packages/.
build() {  # preset
  local dir=build/$1 suffix made
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    dir=build/package-$1
    cmake --preset "$1" -B "$dir" -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$dir" >/dev/null
  (cd "$dir" && fakeroot cpack) >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; exit 1; }
  for suffix in zip msi; do
    made=$dir/$(basename "$(package_name "$1" "$suffix")")
    [[ -f $made ]] || { cat "$dir/cpack.log"; echo "package.sh: CPack made no $made" >&2; exit 1; }
    cp "$made" "$made.sha256" "$out/"
  done
}

# Each row's packages from its release's build root, and the source package.
linux() {  # rows
  local folder=build/debian oldest suite row file pids=() failed=0
  # shellcheck disable=SC2046 # one word a row
  (($#)) || set -- $(packaging/architectures.sh | cut -d' ' -f1)
  oldest=$(awk '$1 == "oldest" { print $2 }' packaging/suites.txt)
  declare -A rows=([$oldest]="")
  for row; do
    suite=$(packaging/architectures.sh | awk -v row="$row" '$1 == row { print $4 }')
    [[ -n $suite ]] || { echo "package.sh: packaging/architectures.txt has no row $row" >&2; exit 1; }
    rows[$suite]+=" $row"
  done
  for suite in "${!rows[@]}"; do
    # shellcheck disable=SC2046 # one word a package
    tests/checks/clean_root.sh image "build-$suite" --suite "$suite" --build-root \
      $(packaging/package_list.sh --suite "$suite" root-build)
  done
  rm -rf "$folder"
  mkdir -p "$folder"
  git archive --prefix="rectangle-$(<VERSION)/" HEAD | tar -x -C "$folder"
  tests/checks/clean_root.sh run "build-$oldest" "packaging/debian_build.sh source $folder"
  for suite in "${!rows[@]}"; do
    if [[ -n ${rows[$suite]} ]]; then
      tests/checks/clean_root.sh run "build-$suite" "packaging/debian_build.sh rows $folder${rows[$suite]}" &
      pids+=($!)
    fi
  done
  for row in "${pids[@]}"; do wait "$row" || failed=1; done
  ((!failed)) || exit 1
  for file in "$folder"/*.{dsc,tar.xz,buildinfo,changes} "$folder"/*/*.{deb,buildinfo,changes}; do
    cp "$file" "$out/"
    (cd "$out" && sha256sum -- "${file##*/}" >"${file##*/}.sha256")
  done
  for row; do cp "$folder/$row"/musl/*.tar.gz{,.sha256} "$out/"; done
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
case ${1:-} in
--windows)
  build windows
  build windows-i686
  ;;
--linux)
  shift
  linux "$@"
  ;;
*) sed -n 's/^# Usage: //p' "$0" >&2; exit 2 ;;
esac
cat "$out"/*.sha256
