#!/usr/bin/env bash
# What a user meets once the command is installed, in a clean Debian root
# (run it there: tests/checks/clean_root.sh run user 'tests/checks/installed.sh tarball'):
#   deb    the .deb as installed (Debian's autopkgtest runs this way on it,
#          debian/tests/control): the command, the manual and the
#          completions as a new user whose login shell is bash, zsh or fish
#          meets them (its upgrade and purge are piuparts' to check:
#          tests/checks/piuparts.sh);
#   tarball  the .tar.gz installed under /usr/local, and cmake-install
#          `cmake --install` to /usr/local (under umask 077 around it), each
#          by README's own lines: the command from the PATH and `man
#          rectangle` for root and another user, and that user's completions
#          in each login shell; then removed by README's line, which leaves
#          no file of ours and may run again; again once zsh and fish are
#          purged, over a private folder; and an install that fails on a full
#          file system, then the removal line;
#   home   the .tar.gz installed under ~/.local by a user without root, by
#          README's lines, the same way, for a user whose login shell is
#          bash, zsh or fish, with README's line for that shell: the PATH,
#          the manual and the completions as that user logs in; over private
#          folders, and again with no ~/.local and no zsh or fish; removed
#          each time, twice.
# A way installs more than once only where its conditions conflict: the
# shells' completions need zsh and fish, whose absence is a condition too;
# a folder private to root would hide the install from the other user;
# private folders under ~/.local need one; an install on a full file
# system fails.
# Needs the packages in build/packages (packaging/package.sh); the release
# build for cmake-install.
# Usage: tests/checks/installed.sh deb|tarball|cmake-install|home
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
[[ -f /etc/debian_version && $(id -u) == 0 ]] || fail "run this as root in a clean root"

# package_name: a package's name.
# shellcheck source=tests/checks/package_name.sh
source tests/checks/package_name.sh
tarball=$(package_name musl tar.gz)

# Every file and folder under a prefix, with its mode and owner, but for
# what the shells that try the command write there for themselves:
shells_own=(
  share/fish                           # fish's folder for its own data,
  share/fish/fish_history              # its history,
  share/fish/generated_completions     # and what it makes of the manuals
  'share/fish/generated_completions/*' # when it first starts
)
listing_of() {  # prefix
  local path rest own
  [[ -e $1 ]] || return 0
  find "$1" -printf '%P\t%M %u:%g\n' | while IFS=$'\t' read -r path rest; do
    for own in "${shells_own[@]}"; do
      # shellcheck disable=SC2053 # a pattern, by design
      [[ $path != $own ]] || continue 2
    done
    echo "${path:-.} $rest"
  done | LC_ALL=C sort
}

# A removal leaves no file of ours: the prefix holds what it held before
# the install, with the same mode and owner, and at most folders more (those
# the install made stay).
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
# README's removal line, then again: it keeps no state, so a second run
# finds nothing to remove and still succeeds.
remove_twice() {  # how to run the line, what listing_of printed before, prefix
  $1 || failing "the removal line failed"
  as_it_was "$2" "$3"
  $1 || failing "the removal line failed, run a second time"
  as_it_was "$2" "$3"
}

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
  [[ -z $changed ]] || failing "folders whose mode or owner the install changed: $(xargs <<<"$changed")"
  local epoch
  epoch=$(tar -tvzf "$tarball" --full-time | awk 'NR == 1 { print $4 " " $5 }')
  epoch=$(date -d "$epoch" +%s)
  while read -r path _ _ time; do
    [[ ${time%.*} != "$epoch" ]] || failing "$path took the archive's time"
  done < <(LC_ALL=C join <(cut -d' ' -f1 <<<"$1") <(folders_of "$2"))
  [[ -n $changed ]] || echo "the folders already there kept their mode, owner and time"
}

# The command from the PATH of a login shell, its manual as man finds it,
# and the completions of the user's login shell, as the user has them.
as_user_meets_it() {  # user, prefix, and "completions" and the login shell to try them too
  local report
  report=$(su -l "$1" -c 'rectangle -s1 4 -s2 5') || true
  [[ $report == $'pinta-ala 20\npiiri 18' ]] || failing "rectangle from $1's PATH printed: $report"
  grep -q '^NAME' <<<"$(su -l "$1" -c 'MANWIDTH=80 man rectangle 2>&1')" || failing "man rectangle, as $1"
  [[ ${3:-} == completions ]] || return 0
  # What the check reads, where the user may read it: this tree may be in
  # a folder of root's own.
  local readable
  readable=$(mktemp -d)
  mkdir -p "$readable/tests/checks"
  cp tests/checks/{completions,prologue,readme_block}.sh "$readable/tests/checks/"
  cp README.md "$readable/" && mkdir "$readable/debian" && cp debian/changelog "$readable/debian/"
  chmod -R a+rX "$readable"
  su -l "$1" -c "$readable/tests/checks/completions.sh $2 $4" || failing "completions from $2"
}

# The test user goes, with anything its shells left running in this root
# (fish goes on making completions of the manuals after it exits). Other
# roots on the machine may have a user of the same number.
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

# zsh and fish purged, for the runs without them.
purge_shells() {
  apt-get purge -y -q zsh zsh-common fish fish-common >/dev/null 2>&1
  ! command -v zsh fish >/dev/null || failing "zsh or fish still installed"
}

# The same for a user of each login shell a user may have (usermod -s),
# logging in with su -l: an install for everyone needs no line of theirs.
# The user is made (useradd) before, and removed after, what it checks.
as_each_login_shell_meets_it() {  # prefix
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
  echo "== the .deb, installed =="
  as_each_login_shell_meets_it /usr
  remove_tester
  ;;
tarball | cmake-install)
  [[ ! -e /usr/local/bin/rectangle ]] || fail "/usr/local/bin/rectangle is in the way"
  way=$1
  folder=$(mktemp -d)
  cp "$tarball" "$folder/"
  remove_tarball=$(tests/checks/readme_block.sh tarball-usr-local 2)
  if [[ $way == tarball ]]; then
    install=$(tests/checks/readme_block.sh tarball-usr-local 1)
    remove=$remove_tarball
  else
    install=$(tests/checks/readme_block.sh cmake-install 1)
    remove=$(tests/checks/readme_block.sh cmake-install 2)
  fi
  # The archive's lines run in the folder that holds the download; cmake's
  # in the source folder, under root's strictest umask, which its line sets
  # aside.
  in_place() {  # line
    if [[ $way == tarball ]]; then (cd "$folder" && bash -ec "$1"); else (umask 077 && bash -ec "$1" >/dev/null); fi
  }
  install_by_readme() { in_place "$install"; }
  # shellcheck disable=SC2317 # called by remove_twice
  remove_by_readme() { in_place "$remove"; }
  # shellcheck disable=SC2317 # called by remove_twice
  remove_by_tarball_line() { (cd "$folder" && bash -ec "$remove_tarball"); }

  echo "== $way under /usr/local, with zsh and fish =="
  before=$(listing_of /usr/local)
  folders_before=$(folders_of /usr/local)
  install_by_readme
  folders_kept "$folders_before" /usr/local
  as_user_meets_it root /usr/local
  # Another user finds it all too, whatever root's umask: in each login
  # shell, its completions.
  useradd --create-home --shell /bin/bash tester
  as_each_login_shell_meets_it /usr/local
  remove_tester
  echo "== removed, twice =="
  remove_twice remove_by_readme "$before" /usr/local
  [[ ! -e /usr/local/share/doc/rectangle ]] || failing "the removal left /usr/local/share/doc/rectangle"

  echo "== $way under /usr/local, without zsh and fish, over a private folder =="
  purge_shells
  # The folder the first install made, private now, as a user may have made it.
  rm -r /usr/local/share/bash-completion
  mkdir -m 0700 /usr/local/share/bash-completion
  before=$(listing_of /usr/local)
  folders_before=$(folders_of /usr/local)
  install_by_readme
  folders_kept "$folders_before" /usr/local
  [[ $(rectangle -s1 4 -s2 5) == $'pinta-ala 20\npiiri 18' ]] || failing "rectangle from root's PATH"
  echo "== removed, twice =="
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
  install="cd $folder && $(tests/checks/readme_block.sh tarball-home 1)"
  remove=$(tests/checks/readme_block.sh tarball-home 2)
  home_prefix=/home/tester/.local
  # shellcheck disable=SC2317 # called by remove_twice
  remove_as_tester() { su -l tester -s /bin/bash -c "$remove"; }

  # README: deleting fish's line takes ~/.local/bin off the PATH at the next
  # login.
  # shellcheck disable=SC2016 # fish expands $PATH
  on_fish_path() { grep -qx "$home_prefix/bin" <<<"$(su -l tester -c 'printf "%s\n" $PATH')"; }
  fish_undoes_its_line() {
    local line
    line=$(tests/checks/readme_block.sh fish-path-home)
    su -l tester -s /bin/bash -c "grep -vxF -- '$line' ~/.config/fish/config.fish >~/config.fish.new;
      mv ~/config.fish.new ~/.config/fish/config.fish"
    if on_fish_path; then failing "fish: ~/.local/bin on the PATH after README's line was deleted"; else
      echo "fish: README's line deleted, ~/.local/bin off the PATH at the next login"; fi
  }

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
    zsh) tests/checks/readme_block.sh zsh-path-home | su -l tester -s /bin/bash -c 'cat >>~/.zprofile' ;;
    fish)
      tests/checks/readme_block.sh fish-path-home |
        su -l tester -s /bin/bash -c 'mkdir -p ~/.config/fish && cat >>~/.config/fish/config.fish'
      ;;
    esac
    as_user_meets_it tester $home_prefix completions "$shell"
  done
  fish_undoes_its_line
  echo "== removed, twice =="
  remove_twice remove_as_tester "$before" $home_prefix
  remove_tester

  echo "== the .tar.gz under ~/.local, with no ~/.local before, without zsh and fish =="
  purge_shells
  useradd --create-home --shell /bin/bash tester
  before=$(listing_of $home_prefix)
  su -l tester -c "$install"
  as_user_meets_it tester $home_prefix
  echo "== removed, twice =="
  remove_twice remove_as_tester "$before" $home_prefix
  remove_tester
  ;;
*)
  sed -n '/^# Usage/p' "$0" >&2
  exit 2
  ;;
esac
exit "$failed"
