#!/usr/bin/env bash
# Debian's build of the command, run in the build root
# (tests/checks/clean_root.sh image build --build-root): from the tree
# exported into build/debian/rectangle-<version>/, the source package, then
# from it every row's .deb and -dbgsym, each built by dpkg-buildpackage
# -a<row> in a copy of its own (dpkg-source -x) with its tests, side by
# side. What each build made, with its log (build.log, for blhc), stays in
# build/debian/<row>/. No SOURCE_DATE_EPOCH comes in, so
# dpkg-buildpackage takes the changelog's time, as anyone's build of the
# source package does. With nocheck in DEB_BUILD_OPTIONS, the tests are not
# built or run; the bytes are the same.
# Usage: packaging/debian_build.sh [folder]  (default build/debian; it holds
#        rectangle-<version>/, the tree as committed)
set -euo pipefail
out=$(realpath "${1:-$(dirname "$0")/../build/debian}")
cd "$(dirname "$0")/.."
version=$(<VERSION)
# The modes are the tree's own, not what a umask gave them.
chmod -R u+rwX,go+rX,go-w "$out/rectangle-$version"
(cd "$out/rectangle-$version" && dpkg-buildpackage -S -us -uc >"$out/source.log" 2>&1) ||
  { tail -40 "$out/source.log"; echo "debian_build.sh: the source package failed" >&2; exit 1; }
# One build per core at a time, each with one job: every core busy, and no
# more compilers and emulated tests at once than the machine's memory holds.
build_row() {  # row
  local row=$1
  rm -rf "${out:?}/$row"
  mkdir -p "$out/$row"
  cd "$out/$row"
  dpkg-source -x "$out/rectangle_$version.dsc" source >/dev/null
  cd source
  # Another processor's build has the cross profile, and its tests run
  # under qemu-user (cmake/cross-linux.cmake).
  local profiles=()
  if [[ $row != "$(dpkg --print-architecture)" ]]; then
    profiles=(-Pcross)
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }crossbuildcanrunhostbinaries"
  fi
  dpkg-buildpackage -a"$row" "${profiles[@]}" -us -uc -b -J1 >"$out/$row/build.log" 2>&1 ||
    { tail -60 "$out/$row/build.log"; echo "debian_build.sh: the $row build failed" >&2; return 1; }
}
export -f build_row
export out version
{ dpkg --print-architecture && packaging/architectures.sh | cut -d' ' -f1; } |
  xargs -P "$(nproc)" -I{} bash -c 'build_row {}'
