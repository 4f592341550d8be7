#!/usr/bin/env bash
# A clean Debian root of our own, for what needs a bare system: made once per suite, package set
# and day by mmdebstrap (minbase and the packages named, its eatmydata hooks, the package lists
# kept), kept as a folder in the cache ($RECTANGLE_CACHE, else build/cache), whole once its
# .packages names it. A run sees it through an overlay of its own, which takes what the run
# changes and goes with it; the image stays as it is under its lock's shared hold, which a maker
# waits out. apt's downloads are kept per image for the next maker (mmdebstrap's sync-in and
# sync-out). A run's root has device nodes, a pseudo-terminal instance and a /dev/shm of its own,
# never the host's /dev.
# Usage: packaging/clean_root.sh image NAME [--suite SUITE] [--build-root] [PACKAGE...]
#          (SUITE: by default the oldest; --build-root: a root for SUITE's rows, of the release
#          suite alone, mmdebstrap's buildd variant, each row's architecture and its build
#          dependencies from debian/control)
#        packaging/clean_root.sh path NAME
#        packaging/clean_root.sh run NAME COMMAND  (bash, in this tree, mounted at its path)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "clean_root.sh: $*" >&2; exit 1; }
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
  true)
tree=$PWD
cache=${RECTANGLE_CACHE:-$tree/build/cache}
store=$cache/clean-root
usage() { sed -n '/^# Usage/,/^set -e/p' "$0" | sed '$d' >&2; exit 2; }
[[ $# -ge 2 ]] || usage
action=$1 name=$2
shift 2
[[ $name =~ ^[a-z0-9-]+$ ]] || { echo "clean_root.sh: bad image name: $name" >&2; exit 2; }
image=$store/$name
downloads=$cache/clean-root-apt/$name
[[ $action != path ]] || { echo "$image"; exit 0; }
[[ $(id -u) == 0 ]] || fail "needs root"
mkdir -p "$store" "$downloads"
exec {lock}>"$image.lock"

case $action in
image)
  variant=minbase recipe='' hooks=() from=$mirror
  release=$(awk '$1 == "oldest" { print $2 }' packaging/suites.txt)
  if [[ ${1:-} == --suite ]]; then
    release=${2:?usage: --suite SUITE}
    shift 2
  fi
  if [[ ${1:-} == --build-root ]]; then
    shift
    # Given a mirror, mmdebstrap reads the release suite and no other.
    variant=buildd from=${mirror:-http://deb.debian.org/debian}
    architectures=$(dpkg --print-architecture) rows=''
    # A row whose release lacks its architecture, by the release's InRelease, is refused first.
    while read -r row _ _ suite; do
      [[ -s $work/$suite ]] || /usr/lib/apt/apt-helper download-file \
        "$from/dists/$suite/InRelease" "$work/$suite" >/dev/null 2>&1 || fail "no InRelease: $suite"
      grep -Eq "^Architectures:.* $row( |$)" "$work/$suite" ||
        fail "Debian $suite has no architecture $row: packaging/architectures.txt's row $row"
    done < <(packaging/architectures.sh)
    while read -r row _; do
      [[ $row == "$(dpkg --print-architecture)" ]] || architectures+=,$row rows+=" $row"
    done < <(packaging/architectures.sh "$release")
    # The build dependencies of a native build and of a cross build's tools, then what each
    # row's build leaves unmet, for its architecture, in one install: apt reads every
    # architecture's lists once more for each install.
    cat >"$work/cross-build-deps" <<'SCRIPT'
cd /tmp/build-dep && deps=
for row; do
  unmet=$(dpkg-checkbuilddeps -a "$row" -P cross 2>&1 | sed -n 's/.*nmet build dependencies: //p')
  deps+=$(sed -E "s/([a-z0-9][a-z0-9.+-]*)( \([^)]*\))?/\1:$row\2, /g" <<<"$unmet")
done
[[ -z $deps ]] || apt-get satisfy -qq "${deps%, }"
for row; do dpkg-checkbuilddeps -a "$row" -P cross; done
SCRIPT
    # shellcheck disable=SC2016 # mmdebstrap gives a hook the root as $1
    hooks=(--architectures="$architectures" --customize-hook='mkdir -p "$1/tmp/build-dep/debian"'
      --customize-hook="copy-in debian/control $work/cross-build-deps /tmp/build-dep/debian"
      --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive sh -c "apt-get build-dep \
        -qq -P cross /tmp/build-dep && bash /tmp/build-dep/debian/cross-build-deps '"$rows"'"'
      --customize-hook='rm -rf "$1/tmp/build-dep"')
    recipe=$(printf "%s\n" "${hooks[@]//"$work"/}" | cat - debian/control "$work/cross-build-deps" |
      sha256sum)
    recipe="$architectures ${recipe:0:16}"
  fi
  # The image goes with this script's bytes too: a change to how roots are made makes them again.
  wanted="$release $variant${recipe:+ $recipe} $* $(date -u +%F) $(sha256sum <"$0" | cut -c1-16)"
  current() { [[ -d $image && $(cat "$image.packages" 2>/dev/null) == "$wanted" ]]; }
  flock -s "$lock"
  current || flock "$lock"
  if current; then
    echo "$name: kept ($wanted)"
    exit 0
  fi
  command -v mmdebstrap >/dev/null || fail "needs mmdebstrap (apt-get install mmdebstrap)"
  rm -f "$image.packages"
  rm -rf --one-file-system "$image" "$image.part" "$image.tar" # the last, as images were once kept
  include=()
  (($#)) && include=("--include=$(IFS=,; echo "$*")")
  echo "$name: making a Debian root ($wanted)"
  if ! mmdebstrap --mode=root --format=directory --variant="$variant" "${include[@]}" \
    --skip=chroot/mount/dev --skip=essential/unlink --skip=cleanup/apt/lists \
    --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\"" \
    --setup-hook="sync-in '$downloads' /var/cache/apt/archives" "${hooks[@]}" \
    --customize-hook="sync-out /var/cache/apt/archives '$downloads'" \
    --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata \
    "$release" "$image.part" ${from:+"$from"} >"$image.log" 2>&1; then
    tail -20 "$image.log" >&2
    exit 1
  fi
  mv "$image.part" "$image"
  echo "$wanted" >"$image.packages"
  ;;
run)
  [[ $# == 1 ]] || usage
  flock -s "$lock"
  [[ -f $image.packages ]] || fail "no image $name: make it first"
  run=$(mktemp -d /tmp/rectangle-clean-root.XXXXXX)
  root=$run/root
  # shellcheck disable=SC2317 # the trap's
  cleanup() {
    umount "$root$tree" "$root/dev/shm" "$root/dev/pts" "$root/proc" "$root" 2>/dev/null || true
    if ! grep -q " $root" /proc/mounts; then rm -rf --one-file-system "$run"; fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  mkdir "$root" "$run/changes" "$run/work"
  mount -t overlay overlay -o "lowerdir=$image,upperdir=$run/changes,workdir=$run/work" "$root"
  cp /etc/resolv.conf "$root/etc/"
  mount -t proc proc "$root/proc"
  for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
    read -r node_name major minor <<<"$node"
    rm -f "$root/dev/$node_name"
    mknod -m 666 "$root/dev/$node_name" c "$major" "$minor"
  done
  mkdir -p "$root/dev/pts" "$root/dev/shm" "$root$tree"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777,size=64m shm "$root/dev/shm"
  ln -sf pts/ptmx "$root/dev/ptmx"
  mount --bind "$tree" "$root$tree"
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
    HOME=/root LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd '$tree' && $1" </dev/null {lock}>&-
  ;;
*) usage ;;
esac
