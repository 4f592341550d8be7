#!/usr/bin/env bash
# What a user meets once the command is installed, in a clean root, by README's own lines: the
# command from the PATH, `man rectangle` and the completions, as root and as a new user of each
# login shell (bash, zsh, fish). deb: the installed .deb (autopkgtest runs this). tarball and
# cmake-install: under /usr/local, whatever root's umask, keeping the folders there; removed by
# README's line twice, leaving all as it was; again without zsh and fish over a private folder;
# an install that fails on a full file system, then the removal. home: under ~/.local, over
# private folders, with README's line for each shell (fish's deleted takes it off the PATH); again
# with no ~/.local and no zsh or fish; removed twice each time.
# Usage: tests/checks/installed.sh deb|tarball|cmake-install|home  (as root, in a clean root)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
[[ -f /etc/debian_version && $(id -u) == 0 ]] || fail "run this as root in a clean root"
tarball=$(tarball "$(dpkg --print-architecture)")
readme() { tests/checks/readme_block.sh "$@"; }

# Every file and folder under a prefix, with mode and owner, but what fish writes for itself.
listing_of() {  # prefix
  [[ -e $1 ]] || return 0
  find "$1" -printf '%P\t%M %u:%g\n' | sed 's/^\t/.\t/' |
    { grep -Ev '^share/fish(/fish_history|/generated_completions.*)?'$'\t' || true; } |
    tr '\t' ' ' | LC_ALL=C sort
}
# A removal leaves all the prefix held before, and at most folders more (those the install made).
as_it_was() {  # what listing_of printed before, prefix
  local after gone added
  after=$(listing_of "$2")
  gone=$(comm -23 <(echo "$1") <(echo "$after"))
  added=$(comm -13 <(echo "$1") <(echo "$after") | grep -Ev '(^| )d[^ ]{9} ' || true)
  if [[ -z $gone && -z $added ]]; then
    echo "$2 holds no file of ours, and all it held before"
  else
    failing "the removal left $2 changed:"$'\n'"gone: $gone"$'\n'"left: $added"
  fi
}
remove_twice() {  # how to run the line, what listing_of printed before, prefix
  echo "== removed, twice =="
  $1 || failing "the removal line failed"
  as_it_was "$2" "$3"
  $1 || failing "the removal line failed, run a second time"
  as_it_was "$2" "$3"
}
# An install keeps the mode, owner and time of the folders already there.
folders_of() { find "$1" -type d -printf '%p %m %u:%g %T@\n' 2>/dev/null | LC_ALL=C sort; }
folders_kept() {  # what folders_of printed before, prefix
  local changed epoch
  changed=$(comm -23 <(cut -d' ' -f1-3 <<<"$1") <(folders_of "$2" | cut -d' ' -f1-3))
  [[ -z $changed ]] || failing "folders whose mode or owner the install changed: $changed"
  # A folder's time moves on as it gains entries: it must only not be the archive's.
  epoch=$(date -d "$(tar -tvzf "$tarball" --full-time | awk 'NR == 1 { print $4 " " $5 }')" +%s)
  while read -r path _ _ time; do
    [[ ${time%.*} != "$epoch" ]] || failing "$path took the archive's time"
  done < <(LC_ALL=C join <(cut -d' ' -f1 <<<"$1") <(folders_of "$2"))
  [[ -n $changed ]] || echo "the folders already there kept their mode, owner and time"
}
as_user_meets_it() {  # user, prefix, and "completions" and the login shell to try them too
  local report readable
  report=$(su -l "$1" -c 'rectangle -s1 4 -s2 5') || true
  [[ $report == $'pinta-ala 20\npiiri 18' ]] || failing "rectangle from $1's PATH printed: $report"
  grep -q '^NAME' <<<"$(su -l "$1" -c 'MANWIDTH=80 man rectangle 2>&1')" || failing "man, as $1"
  [[ ${3:-} == completions ]] || return 0
  # What the check reads, where the user may read it (this tree may be in root's own folder).
  readable=$(mktemp -d)
  mkdir -p "$readable/tests/checks" "$readable/debian"
  cp tests/checks/{completions,prologue,readme_block}.sh "$readable/tests/checks/"
  cp README.md "$readable/" && cp debian/changelog "$readable/debian/"
  chmod -R a+rX "$readable"
  su -l "$1" -c "$readable/tests/checks/completions.sh $2 $4" || failing "completions from $2"
}
# The user goes with what its shells left running in this root (fish goes on making
# completions of the manuals); other roots may have a user of the same number.
remove_tester() {
  local process
  for process in /proc/[0-9]*; do
    if [[ $(stat -c %U "$process" 2>/dev/null) == tester && $process/root -ef / ]]; then
      kill -KILL "${process#/proc/}" 2>/dev/null || true
    fi
  done
  userdel --remove tester 2>&1 | grep -v 'mail spool' >&2 || true
  ! id tester >/dev/null 2>&1 || failing "the user tester is still there"
}
purge_shells() {
  apt-get purge -y -q zsh zsh-common fish fish-common >/dev/null 2>&1
  ! command -v zsh fish >/dev/null || failing "zsh or fish still installed"
}
each_login_shell() {  # prefix: an install for everyone needs no line of the user's
  local shell
  for shell in bash zsh fish; do
    echo "== for a user whose login shell is $shell =="
    usermod -s "$(command -v "$shell")" tester
    as_user_meets_it tester "$1" completions "$shell"
  done
}

case ${1:-} in
deb)
  [[ $(dpkg-query -W -f='${Status}' rectangle 2>/dev/null) == 'install ok installed' ]] ||
    fail "the rectangle package is not installed"
  useradd --create-home --shell /bin/bash tester
  each_login_shell /usr
  remove_tester
  ;;
tarball | cmake-install)
  [[ ! -e /usr/local/bin/rectangle ]] || fail "/usr/local/bin/rectangle is in the way"
  way=$1
  folder=$(mktemp -d)
  cp "$tarball" "$folder/"
  block=${way/tarball/tarball-usr-local}
  install=$(readme "$block" 1)
  remove=$(readme "$block" 2)
  remove_tarball=$(readme tarball-usr-local 2)
  # The archive's lines run where the download is; cmake's in the tree, under root's strictest
  # umask, which its line sets aside.
  in_place() {
    if [[ $way == tarball ]]; then
      (cd "$folder" && bash -ec "$1")
    else
      (umask 077 && bash -ec "$1" >/dev/null)
    fi
  }
  install_by_readme() { in_place "$install"; }
  # shellcheck disable=SC2317 # run by remove_twice
  remove_by_readme() { in_place "$remove"; }
  # shellcheck disable=SC2317
  remove_by_tarball_line() { (cd "$folder" && bash -ec "$remove_tarball"); }

  echo "== $way under /usr/local, with zsh and fish =="
  before=$(listing_of /usr/local)
  folders_before=$(folders_of /usr/local)
  install_by_readme
  folders_kept "$folders_before" /usr/local
  as_user_meets_it root /usr/local
  useradd --create-home --shell /bin/bash tester
  each_login_shell /usr/local
  remove_tester
  remove_twice remove_by_readme "$before" /usr/local
  [[ ! -e /usr/local/share/doc/rectangle ]] || failing "the removal left share/doc/rectangle"

  echo "== $way under /usr/local, without zsh and fish, over a private folder =="
  purge_shells
  rm -r /usr/local/share/bash-completion
  mkdir -m 0700 /usr/local/share/bash-completion
  before=$(listing_of /usr/local)
  folders_before=$(folders_of /usr/local)
  install_by_readme
  folders_kept "$folders_before" /usr/local
  [[ $(rectangle -s1 4 -s2 5) == $'pinta-ala 20\npiiri 18' ]] || failing "rectangle, as root"
  remove_twice remove_by_readme "$before" /usr/local

  echo "== $way under /usr/local on a full file system, then the .tar.gz's removal line =="
  mount -t tmpfs -o size=32k,mode=0755 full /usr/local
  trap 'umount /usr/local 2>/dev/null || true; rm -rf "$work"' EXIT
  before=$(listing_of /usr/local)
  if install_by_readme 2>/dev/null; then failing "the install fitted on a full file system"; fi
  remove_twice remove_by_tarball_line "$before" /usr/local
  umount /usr/local
  ;;
home)
  folder=$(mktemp -d)
  cp "$tarball" "$folder/"
  chmod -R a+rX "$folder"
  install="cd $folder && $(readme tarball-home 1)"
  remove=$(readme tarball-home 2)
  home_prefix=/home/tester/.local
  # shellcheck disable=SC2317 # run by remove_twice
  remove_as_tester() { su -l tester -s /bin/bash -c "$remove"; }
  as_tester() { su -l tester -s /bin/bash -c "$1"; }

  echo "== the .tar.gz under ~/.local, over private folders, by a user of each login shell =="
  useradd --create-home --shell /bin/bash tester
  su -l tester -c 'mkdir -p -m 0700 ~/.local/share ~/.local/bin'
  before=$(listing_of $home_prefix)
  folders_before=$(folders_of $home_prefix)
  su -l tester -c "$install"
  folders_kept "$folders_before" $home_prefix
  for shell in bash zsh fish; do
    echo "== under ~/.local, for a user whose login shell is $shell =="
    usermod -s "$(command -v "$shell")" tester
    case $shell in
    zsh) readme zsh-path-home | as_tester 'cat >>~/.zprofile' ;;
    fish)
      readme fish-path-home | as_tester 'mkdir -p ~/.config/fish; cat >>~/.config/fish/config.fish'
      ;;
    esac
    as_user_meets_it tester $home_prefix completions "$shell"
  done
  as_tester "grep -vxF -- '$(readme fish-path-home)' ~/.config/fish/config.fish >~/config.new
    mv ~/config.new ~/.config/fish/config.fish"
  # shellcheck disable=SC2016 # fish expands $PATH
  if grep -qx "$home_prefix/bin" <<<"$(su -l tester -c 'printf "%s\n" $PATH')"; then
    failing "fish: ~/.local/bin on the PATH after README's line was deleted"
  else
    echo "fish: README's line deleted, ~/.local/bin off the PATH at the next login"
  fi
  remove_twice remove_as_tester "$before" $home_prefix
  remove_tester

  echo "== the .tar.gz under ~/.local, with no ~/.local before, without zsh and fish =="
  purge_shells
  useradd --create-home --shell /bin/bash tester
  before=$(listing_of $home_prefix)
  su -l tester -c "$install"
  as_user_meets_it tester $home_prefix
  remove_twice remove_as_tester "$before" $home_prefix
  remove_tester
  ;;
*) sed -n '/^# Usage/p' "$0" >&2 && exit 2 ;;
esac
exit "$failed"
