#!/usr/bin/env bash
# Debian's reprotest builds the committed tree again, in a copy at another
# path, with everything it knows how to vary varied (environment, build
# path, kernel, address-space layout, CPU count, time, home folder, locale,
# PATH, time zone, umask), and compares every artifact
# byte for byte with this tree's own (its control build): the .debs, the
# .tar.gz of every architecture (static binaries on musl), the .zip, the
# .msi, their checksum files and the source archive: every binary that
# ships (the second build packages in folders of its own,
# build/package-<preset>).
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
# Needs this tree's packages (packaging/package.sh --linux and --windows, or
# with no option and --cross), made from the commit itself, unchanged, and
# the other architectures' libc6 that they were made with.
# Usage: tests/checks/reproducible.sh
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
excluded=(--vary=-fileordering --vary=-user_group --vary=-domain_host)
artifacts='build/packages/*.deb build/packages/*.tar.gz build/packages/*.zip build/packages/*.msi
  build/packages/*.sha256'
artifacts=$(xargs <<<"$artifacts")
build="packaging/package.sh --linux >/dev/null && packaging/package.sh --windows >/dev/null &&
  packaging/package.sh --source >/dev/null"

[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  fail "the tree differs from its commit: its packages are not the commit's"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# The source archive of a release too, which the checks make only here and
# for the bare build.
packaging/package.sh --source >/dev/null

# The control build: this tree's artifacts, laid out as reprotest keeps a
# build's, with the modification time it gives them.
mkdir -p "$work/control/source-root"
# The patterns are to be expanded here.
# shellcheck disable=SC2086
cp --parents $artifacts "$work/control/source-root/"
(cd "$work/control/source-root" && find . -exec touch -d@0 {} +)

git clone --quiet "$PWD" "$work/source"
# The other architectures' libc6, as fetched for this tree: the second
# build, like the first, reads them without the network.
# shellcheck disable=SC2046
cp --parents $(compgen -G 'build/target-libc/*/libc6_*.deb') "$work/source/"
as_builder=()
if [[ $(id -u) == 0 ]]; then
  chown -R nobody:nogroup "$work"
  as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH")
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

# Every member of every archive owned by root, as the control build made them.
failed=0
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
((failed)) && exit 1
echo "every member of every .tar.gz and .deb owned by 0/0"
