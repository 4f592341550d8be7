#!/usr/bin/env bash
# Debian's reprotest builds the packages again, in a copy at another path,
# with everything it knows how to vary varied (environment, build path,
# kernel, address-space layout, CPU count, time, home folder, locale, PATH,
# time zone, umask), and compares every artifact byte for byte with this
# tree's own (its control build): here, the committed tree, for the .zip,
# the .msi and their checksum files (the second build packages in folders
# of its own, build/package-<preset>); in each release's build root, the
# source package, for every row of that release its .deb, -dbgsym and
# .tar.gz (static on musl) with its checksum file, and in the oldest's the
# source package itself (.dsc and .tar.xz) (packaging/debian_build.sh,
# with nocheck: the tests, which the control build ran, are neither built
# nor run, so faketime's clock never reaches a test program under
# qemu-user; the same bytes show that a build with the tests makes the
# same packages as one without). Not the .buildinfo and .changes, which
# record the build's date and environment.
# The second build is an ordinary user's (nobody's, when the check runs as
# root): the same bytes mean the same owners, and the control build's
# archives record root (0/0) as every member's owner, so that root's
# install hands no file or folder to whoever built the package.
# On a difference, diffoscope says what differs.
# Variations left out, each with its reason:
#   fileordering  needs disorderfs, a FUSE file system, which a clean root
#                 (no /dev/fuse) cannot mount; every list of files the build
#                 reads is written out or sorted;
#   user_group    needs a second user account set up for the purpose, with
#                 sudo rights, on the machine that runs the check;
#   domain_host   reprotest sets the names in a new user namespace
#                 (unshare -r), which a process in a chroot (a clean root
#                 such as CI's) may not make, or else through `sudo -h`,
#                 which Debian 12's sudo refuses for running a command.
# Needs this tree's packages (packaging/package.sh --linux and --windows),
# made from the commit itself, unchanged, and the build roots.
# Usage: tests/checks/reproducible.sh  (--debian SUITE: a build root's
#        half, which the check runs there)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
excluded=(--vary=-fileordering --vary=-user_group --vary=-domain_host)
if [[ ${1:-} == --debian ]]; then
  suite=${2:?usage: --debian SUITE}
  # shellcheck source=tests/checks/package_name.sh
  source tests/checks/package_name.sh
  mkdir -p "$work/source" "$work/control/source-root/artifacts"
  cp "build/packages/rectangle_$version.dsc" "build/packages/rectangle_$version.tar.xz" "$work/source/"
  # From the source package alone, as anyone rebuilds it; in the oldest
  # release's root, the source package too, from its own unpacking.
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
    kept+=("$(package_name "$row" deb)" "build/packages/rectangle-dbgsym_${version}_$row.deb"
      "$(package_name "$row-musl" tar.gz)" "$(package_name "$row-musl" tar.gz).sha256")
  done < <(packaging/architectures.sh "$suite")
  cp "${kept[@]}" "$work/control/source-root/artifacts/"
  artifacts='artifacts/*'
else
  artifacts='build/packages/*.zip build/packages/*.msi build/packages/*.zip.sha256 build/packages/*.msi.sha256'
  build="packaging/package.sh --windows >/dev/null"
  [[ -z $(git status --porcelain --untracked-files=no) ]] ||
    fail "the tree differs from its commit: its packages are not the commit's"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
  # The control build: this tree's artifacts, laid out as reprotest keeps a
  # build's.
  mkdir -p "$work/control/source-root"
  # shellcheck disable=SC2086
  cp --parents $artifacts "$work/control/source-root/"
  git clone --quiet "$PWD" "$work/source"
fi
# With the modification time reprotest gives a build's artifacts.
(cd "$work/control/source-root" && find . -exec touch -d@0 {} +)

as_builder=()
if [[ $(id -u) == 0 ]]; then
  chown -R nobody:nogroup "$work"
  as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"})
  # faketime's semaphores need a /dev/shm that nobody may write to. Where
  # the system's is not, the build gets one of its own in a mount namespace
  # (where / is a mount point); in a chroot, whose / is none and whose
  # /dev/shm is a folder of its own (the project's clean roots mount one),
  # that folder is opened to every user, as a booted system's is, until
  # the check ends.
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
  echo "reprotest: the builds differ, or the second one failed" >&2
  exit 1
fi
if [[ ${1:-} == --debian && $suite == "$(suite oldest)" ]]; then
  # A Debian developer's rebuild of the released source package, from its
  # own unpacking under Debian's umask: the same .dsc and .tar.xz.
  mkdir "$work/developer"
  cp "build/packages/rectangle_$version.dsc" "build/packages/rectangle_$version.tar.xz" "$work/developer/"
  (cd "$work/developer" && umask 022 && dpkg-source -x "rectangle_$version.dsc" >/dev/null 2>&1 &&
    cd "rectangle-$version" && dpkg-buildpackage -S -us -uc -d >/dev/null 2>&1) ||
    fail "dpkg-buildpackage -S of the unpacked source package failed"
  for file in "rectangle_$version.dsc" "rectangle_$version.tar.xz"; do
    cmp "build/packages/$file" "$work/developer/$file" || fail "the source package built again differs: $file"
  done
  echo "the released source package, unpacked and built again by dpkg-buildpackage -S: the same bytes"
fi
[[ ${1:-} != --debian ]] || exit 0
for suite in $(packaging/architectures.sh | cut -d' ' -f4 | sort -u); do
  tests/checks/clean_root.sh run "build-$suite" "tests/checks/reproducible.sh --debian $suite"
done

# Every member of every archive owned by root, as the control build made them.
owners() {  # name, then a tar listing on standard input
  local found
  found=$(awk '{ print $2 }' | sort -u | xargs)
  [[ $found == 0/0 ]] || { echo "$1: members owned by $found, not 0/0" >&2; failed=1; }
}
for tarball in build/packages/*.tar.gz; do
  tar -tvzf "$tarball" --numeric-owner | owners "$(basename "$tarball")"
done
for deb in build/packages/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --numeric-owner | owners "$(basename "$deb") (data)"
  dpkg-deb --ctrl-tarfile "$deb" | tar -tv --numeric-owner | owners "$(basename "$deb") (control)"
done
tar -tvJf "build/packages/rectangle_$version.tar.xz" --numeric-owner | owners "rectangle_$version.tar.xz"
((failed)) && exit 1
echo "every member of every .tar.gz, .tar.xz and .deb owned by 0/0"
