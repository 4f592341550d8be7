#!/usr/bin/env bash
# Debian's build of the command, in a build root (packaging/clean_root.sh). source: the source
# package, from FOLDER/rectangle-<version>/. rows: from it, each row's packages (by default those
# of this root's release), side by side, one job each (no more compilers and emulated tests at
# once than memory holds), in FOLDER/<row>/: the .deb and -dbgsym by dpkg-buildpackage -a<row>
# in a copy of its own (source/; build.log, for blhc), then the static .tar.gz on musl from that
# copy (musl/), tested by the Debian build's end-to-end program. Every time is the changelog's;
# nocheck in DEB_BUILD_OPTIONS: no test.
# Usage: packaging/debian_build.sh source|rows FOLDER [ROW...]
set -euo pipefail
mode=${1:-} out=$(realpath "${2:?usage: packaging/debian_build.sh source|rows FOLDER [ROW...]}")
shift 2
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
umask 022
export TZ=UTC
if [[ $mode == source ]]; then
  # The modes the tree's, not a umask's, every time the changelog's (not in the future: a
  # rebuild clamps what it changes to it): an unpacking of the source package makes it again.
  epoch=$(dpkg-parsechangelog -S Timestamp)
  ((epoch <= $(date +%s))) || { echo "debian_build.sh: the changelog is dated later" >&2; exit 1; }
  chmod -R u+rwX,go+rX,go-w "$out/rectangle-$version"
  find "$out/rectangle-$version" -exec touch -h -d "@$epoch" {} +
  (cd "$out/rectangle-$version" && dpkg-buildpackage -S -us -uc >"$out/source.log" 2>&1) ||
    { tail -40 "$out/source.log"; echo "debian_build.sh: no source package" >&2; exit 1; }
  exit 0
fi
[[ $mode == rows ]] || { echo "debian_build.sh: no mode $mode (source, rows)" >&2; exit 2; }
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck disable=SC2046 # one word a row
(($#)) || set -- $(packaging/architectures.sh "$release" | cut -d' ' -f1)
build_row() {  # row
  local row=$1 profiles=() preset=musl musl=$out/$1/musl tests
  rm -rf "${out:?}/$row"
  mkdir -p "$out/$row"
  cd "$out/$row"
  dpkg-source -x "$out/rectangle_$version.dsc" source >/dev/null 2>&1 ||
    { echo "debian_build.sh: cannot unpack the source package" >&2; return 1; }
  cd source
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
  export SOURCE_DATE_EPOCH
  # Another processor's build has the cross profile, its tests under qemu-user (debian/rules).
  if [[ $row != "$(dpkg --print-architecture)" ]]; then
    profiles=(-Pcross) preset=cross-musl
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }crossbuildcanrunhostbinaries"
  fi
  dpkg-buildpackage -a"$row" "${profiles[@]}" -us -uc -b -J1 >"$out/$row/build.log" 2>&1 ||
    { tail -60 "$out/$row/build.log"; echo "debian_build.sh: the $row build failed" >&2; return 1; }
  tests=-DRECTANGLE_E2E_PROGRAM=$PWD/build/tests/rectangle_e2e_tests
  [[ " ${DEB_BUILD_OPTIONS:-} " != *" nocheck "* ]] || tests=-DBUILD_TESTING=OFF
  { RECTANGLE_ARCH=$row cmake --preset "$preset" -B "$musl" "$tests" \
    -DRECTANGLE_WARNINGS_AS_ERRORS="${RECTANGLE_WARNINGS_AS_ERRORS:-OFF}" &&
    cmake --build "$musl" -j 1 && cd "$musl" &&
    { [[ $tests == -DBUILD_TESTING=OFF ]] || ctest --output-on-failure --no-tests=error; } &&
    fakeroot cpack; } >"$musl.log" 2>&1 ||
    { tail -60 "$musl.log"; echo "debian_build.sh: the $row .tar.gz failed" >&2; return 1; }
}
export -f build_row
export out version
printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} bash -c 'build_row {}'
