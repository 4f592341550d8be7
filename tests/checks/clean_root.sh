#!/usr/bin/env bash
# A clean Debian root of the project's own, for the checks that need a
# bare system rather than this machine: made once per suite and package set
# with mmdebstrap (the minimal variant, plus the packages named; dpkg's
# syncs skipped by its eatmydata hooks) and the day's Debian archive, its
# package lists included (apt installs in a run without reading them again),
# kept as a tar in the cache's clean-root/ ($RECTANGLE_CACHE, which .ci/run
# sets for the whole machine, else build/cache), and
# unpacked afresh for every run, so each run starts from the same bytes and
# leaves nothing behind. What apt downloads, for an image or in a run, is
# kept in the cache's clean-root-apt/NAME/, for the next to install without
# downloading: mmdebstrap's own sync-in and sync-out hooks where an image is
# made (a folder an image, as two hooks writing one folder at once break
# each other's files); lent to a run's root by links and kept back the same
# way, each .deb whole, as the runs of one image go side by side.
# The root gets device nodes of its own, a pseudo-terminal instance and a
# /dev/shm of its own: the host's /dev is never mounted into it (a
# package's scripts could otherwise change the host's devices).
# Usage: tests/checks/clean_root.sh image NAME [--suite SUITE] [--build-root] [PACKAGE...]
#          makes clean-root/NAME.tar in the cache unless it exists for the
#          same suite, packages and day; of SUITE (by default the oldest of
#          packaging/suites.txt); with --build-root, a root to build
#          the packages of SUITE's rows of packaging/architectures.txt in,
#          of the release suite alone (every architecture's libc6 has one
#          version there): mmdebstrap's buildd variant with each row's
#          architecture added, and debian/control's build dependencies for
#          each (apt-get build-dep)
#        tests/checks/clean_root.sh path NAME
#          prints where the image is
#        tests/checks/clean_root.sh run NAME COMMAND
#          runs COMMAND with bash in a fresh copy of NAME, in this tree,
#          which is mounted at its own path (read and write: `cmake
#          --install` records what it installed in its build folder)
# Needs root, and mmdebstrap for `image`.
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
tree=$PWD
cache=${RECTANGLE_CACHE:-$tree/build/cache}
store=$cache/clean-root
usage() { sed -n '/^# Usage/,/^# Needs/p' "$0" >&2; exit 2; }
[[ $# -ge 2 ]] || usage
action=$1 name=$2
shift 2
[[ $name =~ ^[a-z0-9-]+$ ]] ||
  { echo "clean_root.sh: bad image name: $name" >&2; exit 2; }
image=$store/$name.tar
downloads=$cache/clean-root-apt/$name
[[ $action != path ]] || { echo "$image"; exit 0; }
[[ $(id -u) == 0 ]] || fail "needs root"

# The .debs of one folder that another lacks, linked (or copied) there,
# each file whole or not at all: the cache is shared by runs side by side.
share_downloads() {  # from, to
  local deb kept
  mkdir -p "$2"
  for deb in "$1"/*.deb; do
    kept=$2/${deb##*/}
    [[ -f $deb && ! -e $kept ]] || continue
    ln "$deb" "$kept" 2>/dev/null ||
      { cp "$deb" "$kept.$$" && mv -n "$kept.$$" "$kept"; rm -f "$kept.$$"; } || true
  done
}

case $action in
image)
  variant=minbase recipe='' hooks=() from=$mirror release=$(suite oldest)
  if [[ ${1:-} == --suite ]]; then
    release=${2:?usage: --suite SUITE}
    shift 2
  fi
  if [[ ${1:-} == --build-root ]]; then
    shift
    variant=buildd
    # The release suite alone: given a mirror's address, mmdebstrap reads
    # that suite and no other (given none, it adds the updates and the
    # security suites).
    from=${mirror:-http://deb.debian.org/debian}
    architectures=$(dpkg --print-architecture)
    # shellcheck disable=SC2016 # mmdebstrap gives a hook the root as $1
    hooks=(--customize-hook='mkdir -p "$1/tmp/build-dep/debian"'
      --customize-hook="copy-in debian/control /tmp/build-dep/debian"
      --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -qq /tmp/build-dep')
    # A row whose release lacks its architecture is refused before any build
    # root is made: each release's InRelease names the architectures it has.
    while read -r row _ _ suite; do
      [[ -s $work/$suite ]] || /usr/lib/apt/apt-helper download-file \
        "$from/dists/$suite/InRelease" "$work/$suite" >/dev/null 2>&1 || fail "no InRelease of $suite"
      grep -Eq "^Architectures:.* $row( |$)" "$work/$suite" ||
        fail "Debian $suite has no architecture $row: packaging/architectures.txt's row $row"
    done < <(packaging/architectures.sh)
    while read -r row _; do
      [[ $row != "$(dpkg --print-architecture)" ]] || continue
      architectures+=,$row
      hooks+=(--customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -qq -a $row -P cross /tmp/build-dep")
    done < <(packaging/architectures.sh "$release")
    # shellcheck disable=SC2016
    hooks+=(--customize-hook='rm -rf "$1/tmp/build-dep"' --architectures="$architectures")
    recipe="$architectures $(printf '%s\n' "${hooks[@]}" | cat - debian/control | sha256sum | cut -c1-16)"
  fi
  # The image goes with this script's own bytes too: a change to how roots
  # are made makes them again.
  wanted="$release $variant${recipe:+ $recipe} $* $(date -u +%F) $(sha256sum <"$0" | cut -c1-16)"
  # One maker of an image at a time, whichever run it is: another waits,
  # then keeps what the first made. The lock goes with its last holder,
  # however it ends; an image is moved into place only once whole.
  mkdir -p "$store" "$downloads"
  exec {lock}>"$store/$name.lock"
  flock "$lock"
  if [[ -s $image && $(cat "$store/$name.packages" 2>/dev/null) == "$wanted" ]]; then
    echo "$name: kept ($wanted)"
    exit 0
  fi
  need mmdebstrap mmdebstrap
  rm -f "$store/$name.packages"
  include=()
  (($#)) && include=("--include=$(IFS=,; echo "$*")")
  echo "$name: making a Debian root ($wanted)"
  # Device nodes are made in the root (root mode can mknod); the host's
  # are not bind-mounted in. The cached downloads go in before apt runs and
  # stay until what it downloaded is kept; the image holds none of them.
  if ! mmdebstrap --mode=root --variant="$variant" --skip=chroot/mount/dev "${include[@]}" \
    --skip=essential/unlink --skip=cleanup/apt/lists --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\"" \
    --setup-hook="sync-in '$downloads' /var/cache/apt/archives" "${hooks[@]}" \
    --customize-hook="sync-out /var/cache/apt/archives '$downloads'" \
    --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata \
    "$release" "$store/$name.part.tar" ${from:+"$from"} >"$store/$name.log" 2>&1; then
    tail -20 "$store/$name.log" >&2
    exit 1
  fi
  mv "$store/$name.part.tar" "$image"
  echo "$wanted" >"$store/$name.packages"
  ;;
run)
  [[ $# == 1 ]] || usage
  # The image is read, and its downloads lent and given back, while no maker
  # of it is at work (a maker holds the lock alone): the links made and
  # removed here change the files its tar reads.
  mkdir -p "$store"
  exec {lock}>"$store/$name.lock"
  flock -s "$lock"
  [[ -s $image ]] || fail "no image $name: make it first"
  root=$(mktemp -d /tmp/rectangle-clean-root.XXXXXX)
  cleanup() {
    flock -s "$lock"
    share_downloads "$root/var/cache/apt/archives" "$downloads"
    umount "$root$tree" "$root/dev/shm" "$root/dev/pts" "$root/proc" 2>/dev/null || true
    # Only once nothing is mounted below it, or the tree itself would go.
    if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  chmod 755 "$root" # apt's unprivileged helper must be able to walk from /
  tar -xf "$image" -C "$root"
  cp /etc/resolv.conf "$root/etc/"
  mount -t proc proc "$root/proc"
  for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
    read -r node_name major minor <<<"$node"
    rm -f "$root/dev/$node_name"
    mknod -m 666 "$root/dev/$node_name" c "$major" "$minor"
  done
  mkdir -p "$root/dev/pts" "$root/dev/shm" "$root$tree"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  # Shared memory for every user, as a booted system has it.
  mount -t tmpfs -o mode=1777,size=64m shm "$root/dev/shm"
  ln -sf pts/ptmx "$root/dev/ptmx"
  mount --bind "$tree" "$root$tree"
  # Runs side by side must not share apt's lock.
  share_downloads "$downloads" "$root/var/cache/apt/archives"
  flock -u "$lock"
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
    HOME=/root LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd '$tree' && $1" </dev/null
  ;;
*) usage ;;
esac
