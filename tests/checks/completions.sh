#!/usr/bin/env bash
# The installed completions as a user meets them: each shell as a new user starts it (bash with
# bash-completion from /etc/skel's .bashrc, zsh with compinit, fish as it is and as a login
# shell), nothing of ours sourced but the line README gives for the install, in a folder that
# holds apple.txt and -dashfile1. One table of command lines, each tried in every shell; what fish
# makes of the manual; and what fish suggests as a person types, on a terminal.
# Usage: tests/checks/completions.sh [prefix [shell...]]  (default /usr and bash zsh fish; for
#        ~/.local, the user's own home is used)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
prefix=${1:-/usr}
shells=("${@:2}")
((${#shells[@]})) || shells=(bash zsh fish)
[[ -x $prefix/bin/rectangle ]] || fail "rectangle is not installed under $prefix"
server=suggest$$
# A fish's first start makes completions of the manuals in the background, in its folder.
# shellcheck disable=SC2317 # the trap's
working_in() {  # folder: whether another process works in it
  local process
  for process in /proc/[0-9]*; do
    [[ $process != "/proc/$$" && $(readlink "$process/cwd" 2>/dev/null) == "$1"/* ]] && return
  done
  return 1
}
# shellcheck disable=SC2317
clean_up() {
  local tries=0
  cd /
  tmux -L "$server" kill-server 2>/dev/null || true
  while working_in "$work" && ((tries++ < 3000)); do sleep 0.1; done
  rm -rf "$work"
}
trap clean_up EXIT
if [[ $prefix != "$HOME/.local" ]]; then
  export HOME=$work/home
  mkdir -p "$HOME"
  cp -r /etc/skel/. "$HOME/"
fi
{
  [[ $prefix == "$HOME/.local" ]] && tests/checks/readme_block.sh zsh-line-home
  printf 'autoload -Uz compinit\ncompinit\n' # what zsh's new-user set-up writes
} >"$HOME/.zshrc"
mkdir -p "$HOME/.config/fish" "$work/folder"
if [[ $prefix == /usr/local ]]; then
  tests/checks/readme_block.sh fish-line-usr-local >"$HOME/.config/fish/config.fish"
fi
touch "$work/folder/apple.txt" "$work/folder/-dashfile1"
cd "$work/folder"
# As the login shell running this has it: fish offers a command's completions only when found.
[[ $(command -v rectangle) == "$prefix/bin/rectangle" ]] ||
  fail "rectangle from the PATH is not $prefix/bin/rectangle: PATH=$PATH"
unset XDG_DATA_DIRS BASH_COMPLETION_USER_DIR
# The options of the help listing ("  -s1 int"), with one dash and two, and -h and --help.
names=$({ rectangle -h 2>&1 || true; } | sed -n 's/^  -\([^ ]*\) .*/\1/p')
[[ -n $names ]] || fail "no option in rectangle's help listing"
all=$({ for name in $names; do printf -- '-%s\n--%s\n' "$name" "$name"; done
  printf '%s\n' -h --help; } | sort | xargs)
starting_s=$(tr ' ' '\n' <<<"$all" | grep -- '^-s' | xargs)
# fish 4 also offers what holds the word elsewhere, for every command.
fish_s=$starting_s
if [[ $(fish --version) =~ ([0-9]+)\. ]] && ((BASH_REMATCH[1] >= 4)); then
  fish_s=$(tr ' ' '\n' <<<"$all" | grep -- '-s' | xargs)
fi

# Each shell's offers, called by name below (SC2317). bash: the loader, as a Tab runs it; the
# words as bash splits them, "=" one of its own.
# shellcheck disable=SC2317
bash_offers() {  # command line
  local words
  read -ra words <<<"${1//=/ = }"
  [[ $1 == *' ' ]] && words+=('')
  bash -i -c '_completion_loader rectangle >/dev/null 2>&1
    registered=$(complete -p rectangle 2>/dev/null) || { echo "(no completion loaded)"; exit; }
    function=$(sed -n "s/.* -F \([^ ]*\) .*/\1/p" <<<"$registered")
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$function" rectangle "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ "${words[@]}" 2>/dev/null
}
# zsh: a Tab in an interactive shell on a pseudo-terminal, compadd wrapped to record its
# offers; typed once the line editor reads keys (its prompt), the quotes keeping the echo of
# what is typed from matching; the marker printed once the Tab is done.
# shellcheck disable=SC2317,SC2016
zsh_offers() {  # command line
  rm -f "$work/offered"
  timeout 60 zsh -f -c '
    zmodload zsh/zpty
    zpty z zsh -i
    zpty -w z "compadd() { builtin compadd -O __got \"\$@\"; print -l -- \$__got >>$1/offered"
    zpty -w z "  builtin compadd \"\$@\"; }"
    zpty -w z "PS1=\"re\"\"ady> \""
    zpty -r -m z out "*ready> *"
    zpty -w -n z "$2"$'"'"'\t\C-u'"'"'
    zpty -w z "print do\"\"ne"
    zpty -r -m z out "*done*"
    zpty -d z' _ "$work" "$1" >/dev/null 2>&1
  [[ -f $work/offered ]] && grep -v '^$' "$work/offered" | sort -u | xargs
}
# shellcheck disable=SC2317
fish_offers() { fish -c "complete -C '$1'" | cut -f1 | sort | xargs; }
# shellcheck disable=SC2317
fish_login_offers() { fish --login -c "complete -C '$1'" | cut -f1 | sort | xargs; }
report() {  # who, line, what, got, expected
  if [[ $4 == "$5" ]]; then
    printf '%-10s %-24s %s: %s\n' "$1" "$2" "$3" "${4:-(nothing)}"
  else
    printf '%-10s %-24s %s: %s; expected: %s  <- FAILED\n' "$1" "$2" "$3" "${4:-(nothing)}" \
      "${5:-(nothing)}"
    failed=1
  fi
}

# Options while the command reads them, for an empty word too, no file named "-..." there;
# nothing where a side length goes; the shell's own file names once the options have stopped.
cases=(
  "$all|rectangle "
  "$all|rectangle -"
  "$all|rectangle -s1=4 -"
  "$all|rectangle --s2 7 -"
  "$starting_s|rectangle -s1 4 -s"
  "|rectangle -d"
  "|rectangle -s1 4 -d"
  "-dashfile1|rectangle foo -"
  "-dashfile1|rectangle - -"
  "-dashfile1|rectangle -- -d"
  "|rectangle -s1 -"
  "apple.txt|rectangle -- a"
  "apple.txt|rectangle foo a"
  "apple.txt|rectangle - a"
  "apple.txt|rectangle a"
  "apple.txt|rectangle -s2 5 a"
  "|rectangle -s1 a"
  "|rectangle -s1 "
)
offerers=()
for shell in "${shells[@]}"; do
  offerers+=("$shell")
  [[ $shell != fish ]] || offerers+=(fish_login)
done
for case in "${cases[@]}"; do
  for shell in "${offerers[@]}"; do
    expected=${case%%|*}
    [[ $shell != fish* || $expected != "$starting_s" ]] || expected=$fish_s
    report "$shell" "'${case#*|}'" offers "$("${shell}_offers" "${case#*|}" || true)" "$expected"
  done
done
[[ " ${shells[*]} " == *" fish "* ]] || exit "$failed"

# Without a completion of ours fish makes one from the manual: it must offer what ours do.
# shellcheck disable=SC2016
reader=$(fish -c 'echo $__fish_data_dir')/tools/create_manpage_completions.py
made=$(python3 "$reader" -s "$prefix/share/man/man1/rectangle.1.gz" |
  grep -oE -- ' -[osl] [^ ]+' | sed -e 's/^ -[os] /-/' -e 's/^ -l /--/' | sort | xargs)
report fish "(from the manual)" offers "$made" "$all"

# Suggestions in grey after the cursor, each case a fish of its own on one tmux server, all
# typed at once. `ls appl` shows that suggestions are made at all, however long fish takes.
# Where none is expected, fish has finished once the typed text is shown and it is down to one
# thread, asleep: its suggestion thread ends half a second after its last result.
suggestions=(
  "e.txt|ls appl"
  "|rectangle -s1 -"
  "|rectangle -s1="
  "|rectangle --s2 a"
  "|rectangle -"
  "|rectangle -s1 4 -"
)
# shellcheck disable=SC2317
fish_finished() {  # session, typed text
  local fish
  grep -qF -- "$2" <<<"$(tmux -L "$server" capture-pane -p -t "$1")" || return 1
  fish=$(tmux -L "$server" list-panes -t "$1" -F '#{pane_pid}')
  [[ $(find "/proc/$fish/task" -mindepth 1 -maxdepth 1 | wc -l) == 1 &&
    $(awk '{ print $3 }' "/proc/$fish/stat") == S ]]
}
shown_after() {  # session, typed text: what the screen shows after it
  local screen shown
  screen=$(tmux -L "$server" capture-pane -p -t "$1" | grep -F -- "$2" | tail -1 || true)
  shown=${screen#*"$2"}
  echo "${shown%"${shown##*[! ]}"}"
}
for i in "${!suggestions[@]}"; do
  tmux -L "$server" new-session -d -s "case$i" -x 150 -y 10 "fish"
done
for i in "${!suggestions[@]}"; do
  screen=''
  tries=0
  until [[ $screen == *[#\>] ]] || ((tries++ > 600)); do # its prompt, late on a busy machine
    sleep 0.1
    screen=$(tmux -L "$server" capture-pane -p -t "case$i" | grep -v '^$' | tail -1 || true)
  done
  tmux -L "$server" send-keys -t "case$i" -l "${suggestions[i]#*|}"
done
tries=0
while ((tries++ < 600)); do
  sleep 0.1
  waiting=0
  for i in "${!suggestions[@]}"; do
    expected=${suggestions[i]%%|*}
    typed=${suggestions[i]#*|}
    if [[ -n $expected ]]; then
      [[ $(shown_after "case$i" "$typed") == "$expected" ]] || waiting=1
    else
      fish_finished "case$i" "$typed" || waiting=1
    fi
  done
  ((waiting)) || break
done
for i in "${!suggestions[@]}"; do
  expected=${suggestions[i]%%|*}
  typed=${suggestions[i]#*|}
  if [[ -z $expected ]] && ! fish_finished "case$i" "$typed"; then
    report fish "'$typed'" "shown and finished" no yes
  else
    report fish "'$typed'" suggests "$(shown_after "case$i" "$typed")" "$expected"
  fi
done
exit "$failed"
