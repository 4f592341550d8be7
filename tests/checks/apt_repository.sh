#!/usr/bin/env bash
# The release folder as the APT repository README adds, in the clean root bare-SUITE: this tree's
# packages made a release by packaging/apt_repository.sh with a throwaway key, then README's
# lines. The key shown is the release key; apt-get update warns of nothing; rectangle and
# rectangle-dbgsym install and run; the next release (a patch version up) is apt-get upgrade's;
# a Packages file changed after signing is refused, a folder signed by another key too, an older
# release served again ignored; README's removal leaves nothing of ours, also after another
# architecture's install; a download checks against SHA256SUMS.asc, as README says.
# Usage: tests/checks/apt_repository.sh SUITE  (as root, with the packages and the image;
#        --in-root SUITE is the root's half)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
shopt -s extglob
[[ $(id -u) == 0 ]] || fail "needs root"
arch=$(dpkg --print-architecture)
suite=${1:?usage: tests/checks/apt_repository.sh SUITE}
[[ $suite != --in-root ]] || suite=${2:?usage: --in-root SUITE}
made=$PWD/build/apt-repository-$suite

if [[ $1 == --in-root ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq curl gpg gpgv >/dev/null # what README names
  served=/srv/rectangle                             # where apt's own user may read it
  serve() { rm -rf "$served" && cp -r "$made/$1" "$served" && chmod -R a+rX "$served"; }
  quiet_update() {  # what, of which apt-get update says nothing but its fetches
    local said
    said=$(apt-get update 2>&1) || fail "apt-get update, $1: $said"
    ! grep -E '^(W|N|E):' <<<"$said" || fail "apt-get update, $1, said the above"
  }
  refused() {  # what, what apt must say about it
    local said
    said=$(apt-get update 2>&1) || true
    grep -q "$2" <<<"$said" || fail "apt-get update took $1: $said"
    echo "refused: $1 ($(grep -m 1 "$2" <<<"$said" | sed 's/^ *//' | cut -c1-90)...)"
  }
  lines=$(tests/checks/readme_block.sh apt-repository)
  lines=${lines//<release folder>/file://$served}
  add() {  # README's lines that add the repository, the last one's package
    serve first
    bash -ec "$(sed -n 1,3p <<<"$lines")
      ${1:+dpkg --add-architecture ${1#*:}}
      $(sed -n 4p <<<"$lines" | sed "s/install rectangle$/install ${1:-rectangle}/")" < <(yes) \
      >"$work/add.log" 2>&1 || fail "README's lines to add the repository: $(cat "$work/add.log")"
    ! grep -E '^(W|N|E):' "$work/add.log" || fail "README's apt-get update said the above"
  }
  removed() {  # README's removal line leaves nothing of ours
    local left
    bash -ec "$(sed -n 5p <<<"$lines")" < <(yes) >/dev/null 2>&1 || fail "README's removal line"
    apt-get update -qq 2>/dev/null
    left=$(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' 'rectangle*' 2>/dev/null |
      grep -v '^un' || true)
    left+=$(ls /etc/apt/sources.list.d/rectangle.list /etc/apt/keyrings/rectangle.gpg \
      /var/lib/apt/lists/*rectangle* /usr/bin/rectangle /usr/share/doc/rectangle 2>/dev/null ||
      true)
    [[ -z $left ]] || fail "README's removal left: $left"
    echo "README's removal line: $1: no package, source, key, list or file of ours left"
  }
  add
  grep -q "$(<"$made/fingerprint")" "$work/add.log" || fail "README's gpg line showed no key"
  echo "README's gpg line: the release key's fingerprint, $(<"$made/fingerprint")"
  grep "^[A-Z][a-z]*:[0-9]* file:$served" "$work/add.log" | sed "s/^/README's apt: /"
  [[ $(rectangle -s1 4 -s2 5) == $'pinta-ala 20\npiiri 18' ]] || fail "the installed command"
  apt-get install -y -qq rectangle-dbgsym >/dev/null
  echo "README's lines: the repository added, rectangle and rectangle-dbgsym $version installed"
  # The next release as apt first meets it: signed by another key, changed, then as made.
  serve other-key
  refused "the repository signed by another key" "The repository is not updated"
  serve tampered
  refused "a Packages file changed after signing" "Hash Sum mismatch"
  serve next
  quiet_update "the next release"
  apt-get upgrade -y -qq >/dev/null
  [[ $(dpkg-query -W -f='${Version} ${db:Status-Abbrev}' rectangle rectangle-dbgsym) == \
    "$next ii $next ii " ]] || fail "apt-get upgrade: $(dpkg-query -W rectangle rectangle-dbgsym)"
  echo "apt-get upgrade: rectangle and rectangle-dbgsym $next"
  # The older release served again, as by a stale mirror: apt keeps its newer lists.
  serve first
  quiet_update "the older release"
  candidate=$(apt-cache policy rectangle | sed -n 's/^ *\(Candidate: .*\)/\1/p')
  [[ $candidate == "Candidate: $next" ]] || fail "after the older release: $candidate"
  date=$(date -u -R -d "@$(<"$made/next-date")")
  grep -qx "Date: $date" /var/lib/apt/lists/*rectangle*Release ||
    fail "after the older release, apt's lists are of another date"
  echo "the older release served again: apt keeps the newer lists (apt-cache policy: $candidate)"
  removed "rectangle $next"
  foreign=$(packaging/architectures.sh "$suite" | awk -v native="$arch" \
    '$1 != native && $1 != "i386" { print $1; exit }')
  add "rectangle:$foreign"
  [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "rectangle:$foreign") == "ii " ]] ||
    fail "rectangle:$foreign did not install"
  removed "rectangle:$foreign"
  cd "$served"
  { gpgv --keyring ./rectangle.gpg SHA256SUMS.asc SHA256SUMS 2>/dev/null &&
    sha256sum -c --ignore-missing SHA256SUMS >/dev/null; } ||
    fail "README's check of a download against SHA256SUMS.asc"
  echo "README's check of a download: SHA256SUMS.asc good, every file's checksum good"
  exit 0
fi

need gpg gnupg
need apt-ftparchive apt-utils
# A release folder as packaging/release.sh leaves it, a repository signed by the key.
release() {  # folder, key, packages...
  local folder=$made/$1 key=$2
  shift 2
  mkdir -p "$folder"
  cp "$@" "$folder/"
  (cd "$folder" && sha256sum -- * >SHA256SUMS)
  RECTANGLE_RELEASE_KEY=$key packaging/apt_repository.sh "$folder"
}
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
key() {  # name
  gpg --batch --passphrase '' --quick-generate-key "$1 <$1@rectangle.invalid>" ed25519 sign never \
    2>/dev/null
  gpg --batch --with-colons --list-secret-keys "$1@rectangle.invalid" 2>/dev/null |
    awk -F: '$1 == "fpr" && !found { print $10; found = 1 }'
}
ours=$(key release) other=$(key other)
rm -rf "$made"
mkdir -p "$made"
echo "$ours" >"$made/fingerprint"
# Each release dated as its commit would be, the next a day after the first, its .debs this
# one's repacked a patch version up.
SOURCE_DATE_EPOCH=$(($(date +%s) - 2 * 86400)) release first "$ours" build/packages/*.{deb,tar.gz}
export SOURCE_DATE_EPOCH=$(($(date +%s) - 86400))
echo "$SOURCE_DATE_EPOCH" >"$made/next-date"
for package in rectangle rectangle-dbgsym; do
  dpkg-deb -R "build/packages/${package}_${version}_$arch.deb" "$work/$package"
  sed -i -e "s/^Version: .*/Version: $next/" -e "s/(= $version)/(= $next)/" \
    "$work/$package/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$work/$package" "$work/${package}_${next}_$arch.deb" >/dev/null
done
release next "$ours" "$work"/*_"$next"_*.deb
cp -r "$made/next" "$made/tampered"
sed -i 's/^Priority: optional/Priority: important/' "$made/tampered/Packages"
release other-key "$other" "$work"/*_"$next"_*.deb
files=("$made/first"/!(*.deb|*.tar.gz))
echo "release folder: ${files[*]##*/}"
packaging/clean_root.sh run "bare-$suite" "tests/checks/apt_repository.sh --in-root $suite"
