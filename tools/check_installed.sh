#!/usr/bin/env bash
# What a user meets once the command is installed, in a clean Debian 12 root
# (run it there: tools/clean_root.sh run user 'tools/check_installed.sh deb'):
#   deb    the .deb installed with dpkg: the completions in bash, zsh and fish
#          as each starts by default, and the manual as `man rectangle`
#          renders it; then upgraded to this tree built as the next version,
#          and purged: no file or folder of it is left behind;
#   tarball  the .tar.gz installed under /usr/local, and cmake-install
#          `cmake --install` to /usr/local, each by README's own lines: the
#          command from the PATH, `man rectangle`, the completions likewise;
#          then removed by README's lines, and no file or folder that the
#          install made is left;
#   home   the .tar.gz installed under ~/.local by a user without root, by
#          README's lines, the same way, for a user whose login shell is
#          bash, zsh or fish, with README's line for that shell: the PATH,
#          the manual and the completions as that user logs in.
# Needs the .deb in build/packages (tools/package.sh) and, for the upgrade,
# in build/packages/next (tools/package.sh --next-version); the release
# build for cmake-install.
# Usage: tools/check_installed.sh deb|tarball|cmake-install|home
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f /etc/debian_version && $(id -u) == 0 ]] || { echo "run this as root in a clean root" >&2; exit 1; }
version=$(<VERSION)
architecture=$(dpkg --print-architecture)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# Every file and folder of the system, but for the pseudo file systems, the
# scratch folders, this tree, the package manager's own records, which an
# install changes by design, and the homes, where the shells that try the
# command keep files of their own.
snapshot() {
  find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /run -o -path "$PWD" \
    -o -path /var/lib/dpkg -o -path /var/log -o -path /var/cache/man -o -path /var/cache/debconf \
    -o -path /root -o -path /home \) -prune -o -print | LC_ALL=C sort
}

# What an install under a prefix makes: the .tar.gz's folders and files,
# and the prefix itself; the same for `cmake --install`.
tarball=build/packages/rectangle-$version-Linux-x86_64.tar.gz
made_by_install() {  # prefix
  echo "$1"
  tar tzf "$tarball" | sed -e 's|^[^/]*/||' -e 's|/$||' -e '/^$/d' -e "s|^|$1/|"
}
existing() { while read -r path; do [[ ! -e $path ]] || echo "$path"; done; }

# The mode, owner and time of each folder under a prefix: an install keeps
# those of the folders that are there already.
folders_of() {  # prefix
  find "$1" -type d -printf '%p %m %u:%g %T@\n' 2>/dev/null | LC_ALL=C sort
}
folders_kept() {  # what folders_of printed before, prefix
  local changed
  # A folder gains entries, which moves its time on by itself: compare the
  # time only where it is now the archive's own.
  changed=$(comm -23 <(cut -d' ' -f1-3 <<<"$1") <(folders_of "$2" | cut -d' ' -f1-3))
  [[ -z $changed ]] || fail "folders whose mode or owner the install changed: $(xargs <<<"$changed")"
  local epoch
  epoch=$(tar -tvzf "$tarball" --full-time | awk 'NR == 1 { print $4 " " $5 }')
  epoch=$(date -d "$epoch" +%s)
  while read -r path _ _ time; do
    [[ ${time%.*} != "$epoch" ]] || fail "$path took the archive's time"
  done < <(LC_ALL=C join <(cut -d' ' -f1 <<<"$1") <(folders_of "$2"))
  [[ -n $changed ]] || echo "the folders already there kept their mode, owner and time"
}

# The command from the PATH of a login shell, its manual as man finds it,
# and the completions in each shell, as the user has them.
as_user_meets_it() {  # user, prefix, and "completions" to try them too
  local report
  report=$(su -l "$1" -c 'rectangle -s1 4 -s2 5') || true
  [[ $report == $'pinta-ala 20\npiiri 18' ]] || fail "rectangle from $1's PATH printed: $report"
  su -l "$1" -c 'MANWIDTH=80 man rectangle 2>&1' | grep -q '^NAME' || fail "man rectangle, as $1"
  [[ ${3:-} == completions ]] || return 0
  if [[ $1 == root ]]; then
    tools/check_completions.sh "$2" || fail "completions from $2"
  else
    # What the check reads, where the user may read it: this tree may be
    # in a folder of root's own.
    local readable
    readable=$(mktemp -d)
    mkdir "$readable/tools"
    cp tools/check_completions.sh tools/readme_block.sh "$readable/tools/"
    cp README.md VERSION "$readable/"
    chmod -R a+rX "$readable"
    su -l "$1" -c "$readable/tools/check_completions.sh $2" || fail "completions from $2"
  fi
}

# The same for a user of each login shell a user may have (usermod -s),
# logging in with su -l: an install for everyone needs no line of theirs.
# The user is made (useradd) before, and removed after, what it checks.
as_each_login_shell_meets_it() {  # prefix
  local shell
  for shell in bash zsh fish; do
    echo "== for a user whose login shell is $shell =="
    usermod -s "$(command -v "$shell")" tester
    as_user_meets_it tester "$1" completions
  done
}

# Every folder and file that the install made is gone again.
nothing_left_of() {  # what existed before, prefix
  local left
  left=$(comm -13 <(sort <<<"$1") <(made_by_install "$2" | existing | sort))
  if [[ -z $left ]]; then
    echo "nothing left behind"
  else
    fail "left behind: $(xargs <<<"$left")"
  fi
}

case ${1:-} in
deb)
  deb=build/packages/rectangle_${version}_$architecture.deb
  next=$(echo build/packages/next/rectangle_*_"$architecture".deb)
  [[ -f $deb && -f $next ]] || { echo "no $deb or next version: run tools/package.sh and --next-version" >&2; exit 1; }
  useradd --create-home --shell /bin/bash tester
  before=$(snapshot)
  echo "== the .deb, installed =="
  dpkg -i "$deb" >/dev/null
  as_each_login_shell_meets_it /usr
  tools/check_manual.sh /usr/bin/rectangle || fail "manual of the .deb"
  echo "== upgraded to $(dpkg-deb -f "$next" Version) =="
  dpkg -i "$next" >/dev/null
  [[ $(dpkg-query -W -f='${Version}' rectangle) == "$(dpkg-deb -f "$next" Version)" ]] ||
    fail "the upgrade left version $(dpkg-query -W -f='${Version}' rectangle)"
  [[ $(rectangle -s1 4 -s2 5) == $'pinta-ala 20\npiiri 18' ]] || fail "the upgraded command's report"
  tools/check_completions.sh /usr >/dev/null || fail "completions after the upgrade"
  echo "== purged =="
  dpkg --purge rectangle >/dev/null
  if left=$(diff <(echo "$before") <(snapshot)); then
    echo "nothing left behind"
  else
    fail "the purge left the system changed:"$'\n'"$left"
  fi
  userdel --remove tester 2>/dev/null
  ;;
tarball | cmake-install)
  [[ ! -e /usr/local/bin/rectangle ]] || { echo "/usr/local/bin/rectangle is in the way" >&2; exit 1; }
  folder=$(mktemp -d)
  cp "$tarball" "$folder/"
  made_before=$(made_by_install /usr/local | existing)
  folders_before=$(folders_of /usr/local)
  if [[ $1 == tarball ]]; then
    echo "== the .tar.gz under /usr/local =="
    install=$(tools/readme_block.sh install-tarball-usr-local)
    (cd "$folder" && bash -ec "$install")
  else
    echo "== cmake --install to /usr/local =="
    install=$(tools/readme_block.sh install-cmake)
    bash -ec "$install" >/dev/null
  fi
  folders_kept "$folders_before" /usr/local
  as_user_meets_it root /usr/local completions
  useradd --create-home --shell /bin/bash tester
  as_each_login_shell_meets_it /usr/local
  userdel --remove tester 2>/dev/null
  echo "== removed =="
  remove=$(tools/readme_block.sh remove-usr-local)
  (cd "$folder" && bash -ec "$remove")
  nothing_left_of "$made_before" /usr/local
  ;;
home)
  id tester >/dev/null 2>&1 || useradd --create-home --shell /bin/bash tester
  folder=$(mktemp -d)
  cp "$tarball" "$folder/"
  chmod -R a+rX "$folder"
  # Private folders of the user's, which the install must leave private.
  su -l tester -c 'mkdir -p -m 0700 ~/.local/share ~/.local/bin'
  made_before=$(made_by_install /home/tester/.local | existing)
  install="cd $folder && $(tools/readme_block.sh install-tarball-home)"
  remove="cd $folder && $(tools/readme_block.sh remove-home)"
  echo "== the .tar.gz under ~/.local, by a user without root =="
  folders_before=$(folders_of /home/tester/.local)
  su -l tester -c "$install"
  folders_kept "$folders_before" /home/tester/.local
  as_user_meets_it tester /home/tester/.local
  echo "== removed =="
  su -l tester -c "$remove"
  nothing_left_of "$made_before" /home/tester/.local
  # The shells keep files of their own under ~/.local: the completions are
  # tried on an install of their own, by a user of each login shell, with
  # the line README gives for that shell, written where README says.
  su -l tester -c "$install"
  for shell in bash zsh fish; do
    echo "== under ~/.local, for a user whose login shell is $shell =="
    usermod -s "$(command -v "$shell")" tester
    case $shell in
    zsh) tools/readme_block.sh zsh-path-home | su -l tester -s /bin/bash -c 'cat >>~/.zprofile' ;;
    fish)
      tools/readme_block.sh fish-path-home |
        su -l tester -s /bin/bash -c 'mkdir -p ~/.config/fish && cat >>~/.config/fish/config.fish'
      ;;
    esac
    as_user_meets_it tester /home/tester/.local completions
  done
  userdel --remove tester 2>/dev/null
  ;;
*)
  sed -n '/^# Usage/p' "$0" >&2
  exit 2
  ;;
esac
exit "$failed"
