#!/usr/bin/env bash
# Debian's reprotest builds the packages again, at another path, as an ordinary user, with all it
# can vary varied, and compares them byte for byte with this tree's: the committed tree's .zip,
# .msi and their checksums here; in each release's build root, from the source package alone,
# every row's .deb, -dbgsym and .tar.gz with its checksum (nocheck: the tests, which the first
# build ran, are neither built nor run; the same bytes show they change nothing), and in the
# oldest's the source package itself, also as dpkg-buildpackage -S makes it from its unpacking.
# Every archive's members are root's (0/0). Not varied: fileordering (disorderfs needs FUSE, which
# a clean root lacks; every list the build reads is sorted), user_group (a second account with
# sudo rights), domain_host (a user namespace, which a chroot may not make).
# Usage: tests/checks/reproducible.sh  (--debian SUITE: a build root's half, run there)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
excluded=(--vary=-fileordering --vary=-user_group --vary=-domain_host)
if [[ ${1:-} == --debian ]]; then
  suite=${2:?usage: --debian SUITE}
  mkdir -p "$work/source" "$work/control/source-root/artifacts"
  cp "build/packages/rectangle_$version".{dsc,tar.xz} "$work/source/"
  script=out/rectangle-$version/packaging/debian_build.sh
  build="mkdir out && dpkg-source -x rectangle_$version.dsc out/rectangle-$version >/dev/null"
  kept=()
  if [[ $suite == "$(suite oldest)" ]]; then
    build+=" && $script source out"
    kept=("$work/source"/*)
  else
    build+=" && cp rectangle_$version.dsc rectangle_$version.tar.xz out/"
  fi
  build+=" && DEB_BUILD_OPTIONS=nocheck $script rows out && mkdir artifacts &&
    cp ${kept[*]:+out/*.dsc out/*.tar.xz} out/*/*.deb out/*/musl/*.tar.gz* artifacts/"
  while read -r row _; do
    kept+=(build/packages/rectangle{,-dbgsym}_"${version}_$row.deb" "$(tarball "$row")"{,.sha256})
  done < <(packaging/architectures.sh "$suite")
  cp "${kept[@]}" "$work/control/source-root/artifacts/"
  artifacts='artifacts/*'
else
  artifacts='build/packages/*.zip build/packages/*.msi'
  artifacts+=' build/packages/*.zip.sha256 build/packages/*.msi.sha256'
  build="packaging/package.sh --windows >/dev/null"
  [[ -z $(git status --porcelain --untracked-files=no) ]] ||
    fail "the tree differs from its commit: its packages are not the commit's"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
  mkdir -p "$work/control/source-root"
  # shellcheck disable=SC2086
  cp --parents $artifacts "$work/control/source-root/"
  git clone --quiet "$PWD" "$work/source"
fi
(cd "$work/control/source-root" && find . -exec touch -d@0 {} +)

as_builder=()
if [[ $(id -u) == 0 ]]; then
  chown -R nobody:nogroup "$work"
  as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$work"
    PATH=/usr/local/bin:/usr/bin:/bin ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"})
  # faketime's semaphores need a /dev/shm that nobody may write: one of its own in a mount
  # namespace where / is a mount point, else (a chroot) the root's own opened until the end.
  if ! "${as_builder[@]}" test -w /dev/shm; then
    if mountpoint -q /; then
      as_builder=(unshare --mount --propagation private sh -ec
        'mount -t tmpfs -o mode=1777,size=64m shm /dev/shm && exec "$@"' sh "${as_builder[@]}")
    else
      shm_mode=$(stat -c %a /dev/shm)
      trap 'chmod "$shm_mode" /dev/shm; rm -rf "$work"' EXIT
      chmod 1777 /dev/shm
    fi
  fi
fi
if "${as_builder[@]}" reprotest --verbosity 0 "${excluded[@]}" --control-build "$work/control" \
  --store-dir "$work/results" -s "$work/source" "$build" "$artifacts" >"$work/log" 2>&1; then
  sed 's/^\(.\{16\}\)[0-9a-f]*/same bytes: \1…/' "$work/results/SHA256SUMS"
else
  head -300 "$work/log"
  fail "reprotest: the builds differ, or the second one failed"
fi
if [[ ${1:-} == --debian ]]; then
  [[ $suite == "$(suite oldest)" ]] || exit 0
  mkdir "$work/developer"
  cp "build/packages/rectangle_$version".{dsc,tar.xz} "$work/developer/"
  (cd "$work/developer" && umask 022 && dpkg-source -x "rectangle_$version.dsc" >/dev/null 2>&1 &&
    cd "rectangle-$version" && dpkg-buildpackage -S -us -uc -d >/dev/null 2>&1) ||
    fail "dpkg-buildpackage -S of the unpacked source package failed"
  for file in "rectangle_$version".{dsc,tar.xz}; do
    cmp "build/packages/$file" "$work/developer/$file" || fail "the source package differs: $file"
  done
  echo "the source package, unpacked and built by dpkg-buildpackage -S: the same bytes"
  exit 0
fi
for suite in $(packaging/architectures.sh | cut -d' ' -f4 | sort -u); do
  packaging/clean_root.sh run "build-$suite" "tests/checks/reproducible.sh --debian $suite"
done

owners() {  # name, then a tar listing on standard input
  local found
  found=$(awk '{ print $2 }' | sort -u | xargs)
  [[ $found == 0/0 ]] || failing "$1: members owned by $found, not 0/0"
}
for tarball in build/packages/*.tar.gz; do
  tar -tvzf "$tarball" --numeric-owner | owners "${tarball##*/}"
done
for deb in build/packages/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --numeric-owner | owners "${deb##*/} (data)"
  dpkg-deb --ctrl-tarfile "$deb" | tar -tv --numeric-owner | owners "${deb##*/} (control)"
done
tar -tvJf "build/packages/rectangle_$version.tar.xz" --numeric-owner | owners "the .tar.xz"
((failed)) || echo "every member of every .tar.gz, .tar.xz and .deb owned by 0/0"
exit "$failed"
