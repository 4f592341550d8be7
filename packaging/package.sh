#!/usr/bin/env bash
# Builds the release packages into build/packages/, each with its .sha256. --linux: the source
# package and every row's (or the ROWs') .deb, -dbgsym, .buildinfo, .changes and static .tar.gz,
# by packaging/debian_build.sh in the build root of each row's release (made where the day has
# none: root and mmdebstrap), the releases side by side. --windows: the .zip and .msi of 64-bit
# and 32-bit Windows at SOURCE_DATE_EPOCH (by default the last commit's), from the preset's
# build folder, else from build/package-<preset>, which builds only what ships.
# Usage: packaging/package.sh --linux [ROW...] | --windows
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/packages
mkdir -p "$out"
fail() { echo "package.sh: $*" >&2; exit 1; }

windows() {
  local tool preset dir made
  for tool in cmake fakeroot wixl msibuild:msitools faketime; do
    command -v "${tool%:*}" >/dev/null || fail "needs ${tool%:*} (apt-get install ${tool#*:})"
  done
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} ||
    fail "no commit to take the time from: set SOURCE_DATE_EPOCH"
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH, not seconds: $SOURCE_DATE_EPOCH"
  export SOURCE_DATE_EPOCH TZ=UTC
  umask 022
  for preset in windows windows-i686; do
    dir=build/$preset
    if [[ ! -f $dir/CMakeCache.txt ]]; then
      dir=build/package-$preset
      cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF >/dev/null
    fi
    cmake --build "$dir" >/dev/null
    # Under fakeroot, CPack finds root as every file's owner, whoever builds.
    (cd "$dir" && fakeroot cpack) >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; exit 1; }
    for made in "$dir"/rectangle-*.{zip,msi}; do
      [[ -f $made ]] || { cat "$dir/cpack.log"; fail "CPack made no $made"; }
      cp "$made" "$made.sha256" "$out/"
    done
  done
}

linux() {  # rows
  local folder=build/debian oldest suite row file pids=() failed=0
  # shellcheck disable=SC2046 # one word a row
  (($#)) || set -- $(packaging/architectures.sh | cut -d' ' -f1)
  oldest=$(awk '$1 == "oldest" { print $2 }' packaging/suites.txt)
  declare -A rows=([$oldest]="")
  for row; do
    suite=$(packaging/architectures.sh | awk -v row="$row" '$1 == row { print $4 }')
    [[ -n $suite ]] || fail "packaging/architectures.txt has no row $row"
    rows[$suite]+=" $row"
  done
  for suite in "${!rows[@]}"; do
    # shellcheck disable=SC2046 # one word a package
    packaging/clean_root.sh image "build-$suite" --suite "$suite" --build-root \
      $(packaging/package_list.sh --suite "$suite" root-build)
  done
  rm -rf "$folder"
  mkdir -p "$folder"
  git archive --prefix="rectangle-$(dpkg-parsechangelog -S Version)/" HEAD | tar -x -C "$folder"
  packaging/clean_root.sh run "build-$oldest" "packaging/debian_build.sh source $folder"
  for suite in "${!rows[@]}"; do
    [[ -n ${rows[$suite]} ]] || continue
    packaging/clean_root.sh run "build-$suite" "RECTANGLE_ALL_TESTS=${RECTANGLE_ALL_TESTS:-OFF} \
RECTANGLE_WARNINGS_AS_ERRORS=${RECTANGLE_WARNINGS_AS_ERRORS:-OFF} \
packaging/debian_build.sh rows $folder${rows[$suite]}" &
    pids+=($!)
  done
  for row in "${pids[@]}"; do wait "$row" || failed=1; done
  ((!failed)) || exit 1
  for file in "$folder"/*.{dsc,tar.xz,buildinfo,changes} "$folder"/*/*.{deb,buildinfo,changes}; do
    cp "$file" "$out/"
    (cd "$out" && sha256sum -- "${file##*/}" >"${file##*/}.sha256")
  done
  for row; do cp "$folder/$row"/musl/*.tar.gz{,.sha256} "$out/"; done
}

case ${1:-} in
--windows) windows ;;
--linux) shift && linux "$@" ;;
*) sed -n 's/^# Usage: //p' "$0" >&2 && exit 2 ;;
esac
cat "$out"/*.sha256
