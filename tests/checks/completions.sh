#!/usr/bin/env bash
# Tries the installed completions as a user meets them: each shell started
# in its default configuration for a new user (bash with bash-completion,
# as /etc/skel's .bashrc loads it; zsh with compinit; fish as it is, and
# fish as a login shell), with nothing of ours sourced and no search path of
# ours but the one line README asks a user to add for that install, in a
# folder that holds apple.txt and -dashfile1. One table of command lines,
# each tried in every shell; and what fish suggests as a person types.
# Install first: the .deb, the .tar.gz or `cmake --install`.
# Usage: tests/checks/completions.sh [prefix [shell...]]   (default /usr;
#        for ~/.local, the user's own home is used, as the install made
#        it; the shells among bash, zsh and fish, by default all three)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
prefix=${1:-/usr}
shells=("${@:2}")
((${#shells[@]})) || shells=(bash zsh fish)
[[ -x $prefix/bin/rectangle ]] || fail "rectangle is not installed under $prefix"
# A fish's first interactive start makes completions of the manuals in the
# background, in the folder it started in (below $work): what still works
# there is waited for before $work goes.
# shellcheck disable=SC2317
working_in() {  # folder: whether another process's current folder is in it
  local process
  for process in /proc/[0-9]*; do
    [[ $process != "/proc/$$" && $(readlink "$process/cwd" 2>/dev/null) == "$1"/* ]] && return
  done
  return 1
}
# A tmux server of its own runs the fish suggestion cases below.
server=suggest$$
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
mkdir -p "$work/folder"
# What zsh's new-user set-up writes to turn completion on, and the line
# README gives for this install, if any, exactly as it stands there.
{
  [[ $prefix == "$HOME/.local" ]] && tests/checks/readme_block.sh zsh-line-home
  printf 'autoload -Uz compinit\ncompinit\n'
} >"$HOME/.zshrc"
mkdir -p "$HOME/.config/fish"
if [[ $prefix == /usr/local ]]; then
  tests/checks/readme_block.sh fish-line-usr-local >"$HOME/.config/fish/config.fish"
fi
touch "$work/folder/apple.txt" "$work/folder/-dashfile1"
cd "$work/folder"
# The command on the PATH as the user has it, from the login shell that
# runs this: Debian's PATH for every user names /usr/local/bin, and a user's
# ~/.local/bin comes from README's line for that shell. fish offers a
# command's completions only when it finds the command.
[[ $(command -v rectangle) == "$prefix/bin/rectangle" ]] ||
  fail "rectangle from the PATH is not $prefix/bin/rectangle: PATH=$PATH"
unset XDG_DATA_DIRS BASH_COMPLETION_USER_DIR
# The options as the command's help listing names them ("  -s1 int"; -h
# exits 2), with one dash and with two, and the help request's spellings:
# what a word that begins with a dash is offered, and with "-s" those that
# begin so.
names=$({ rectangle -h 2>&1 || true; } | sed -n 's/^  -\([^ ]*\) .*/\1/p')
[[ -n $names ]] || fail "no option in rectangle's help listing"
all=$({ for name in $names; do printf -- '-%s\n--%s\n' "$name" "$name"; done; printf '%s\n' -h --help; } |
  sort | xargs)
starting_s=$(tr ' ' '\n' <<<"$all" | grep -- '^-s' | xargs)
# fish 4 also offers what holds the word elsewhere (`ls --si` offers
# --block-size too), for every command: "-s" gets --s1 and --s2 as well.
fish_s=$starting_s
if [[ $(fish --version) =~ ([0-9]+)\. ]] && ((BASH_REMATCH[1] >= 4)); then
  fish_s=$(tr ' ' '\n' <<<"$all" | grep -- '-s' | xargs)
fi

# The three *_offers functions are called by name, "${shell}_offers", below,
# which shellcheck cannot follow (SC2317).

# bash: bash-completion finds the completion on first use (its loader, as a
# Tab runs it); the words as bash splits them, "=" being a word of its own.
# shellcheck disable=SC2317
bash_offers() {  # command line
  local spaced=${1//=/ = }
  local words
  read -ra words <<<"$spaced"
  [[ $1 == *' ' ]] && words+=('')
  bash -i -c '_completion_loader rectangle >/dev/null 2>&1
    registered=$(complete -p rectangle 2>/dev/null) || { echo "(no completion loaded)"; exit; }
    function=$(sed -n "s/.* -F \([^ ]*\) .*/\1/p" <<<"$registered")
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$function" rectangle "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ "${words[@]}" 2>/dev/null
}

# zsh: an interactive shell on a pseudo-terminal, where a Tab runs the real
# completion system; compadd is wrapped to record what is offered.
# shellcheck disable=SC2317
zsh_offers() {  # command line
  rm -f "$work/offered"
  # The script is zsh's, expanded by zsh.
  # shellcheck disable=SC2016
  timeout 60 zsh -f -c '
    zmodload zsh/zpty
    zpty z zsh -i
    zpty -w z "compadd() { builtin compadd -O __got \"\$@\"; print -l -- \$__got >> $1/offered; builtin compadd \"\$@\"; }"
    # Type only once the line editor reads keys: it prints the prompt after
    # taking the terminal out of line mode, in which the terminal itself
    # would echo a Tab and erase the line on the Ctrl-U. The quotes keep the
    # echo of what is typed from matching the prompt.
    zpty -w z "PS1=\"re\"\"ady> \""
    zpty -r -m z out "*ready> *"
    # Keys are handled in order: once the marker is printed, the Tab has
    # been completed.
    zpty -w -n z "$2"$'"'"'\t\C-u'"'"'
    zpty -w z "print do\"\"ne"
    zpty -r -m z out "*done*"
    zpty -d z' _ "$work" "$1" >/dev/null 2>&1
  [[ -f $work/offered ]] && grep -v '^$' "$work/offered" | sort -u | xargs
}

# shellcheck disable=SC2317
fish_offers() {  # command line
  fish -c "complete -C '$1'" | cut -f1 | sort | xargs
}

# shellcheck disable=SC2317
fish_login_offers() {  # command line
  fish --login -c "complete -C '$1'" | cut -f1 | sort | xargs
}

# Options while the command reads them, for an empty word too, and no file
# name that begins with "-" there; nothing where a side length goes; the shell's own file names,
# all of them, once the options have stopped.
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
# Each shell's way of offering; fish's also as a login shell.
offerers=()
for shell in "${shells[@]}"; do
  offerers+=("$shell")
  [[ $shell != fish ]] || offerers+=(fish_login)
done
for case in "${cases[@]}"; do
  line=${case#*|}
  for shell in "${offerers[@]}"; do
    expected=${case%%|*}
    [[ $shell != fish* || $expected != "$starting_s" ]] || expected=$fish_s
    offered=$("${shell}_offers" "$line" || true)
    if [[ $offered == "$expected" ]]; then
      printf '%-10s %-24s offers: %s\n' "$shell" "'$line'" "${offered:-(nothing)}"
    else
      printf '%-10s %-24s offers: %s; expected: %s  <- FAILED\n' "$shell" "'$line'" \
        "${offered:-(nothing)}" "${expected:-(nothing)}"
      failed=1
    fi
  done
done
[[ " ${shells[*]} " == *" fish "* ]] || exit "$failed"

# Where fish finds no completion of ours, it makes its own from the manual's
# options (fish_update_completions, with the reader below): they must offer
# just what ours do.
# shellcheck disable=SC2016
reader=$(fish -c 'echo $__fish_data_dir')/tools/create_manpage_completions.py
made=$(python3 "$reader" -s "$prefix/share/man/man1/rectangle.1.gz" |
  grep -oE -- ' -[osl] [^ ]+' | sed -e 's/^ -[os] /-/' -e 's/^ -l /--/' | sort | xargs)
if [[ $made == "$all" ]]; then
  printf '%-10s %-24s offers: %s\n' fish "(from the manual)" "$made"
else
  printf '%-10s %-24s offers: %s; expected: %s  <- FAILED\n' fish "(from the manual)" \
    "${made:-(nothing)}" "$all"
  failed=1
fi

# fish suggests as a person types, from the history (empty here) and from
# the completions, in grey after the cursor: on a terminal (tmux), the
# text after what was typed. Each case has a fish of its own on one tmux
# server, all typed at once. `ls appl` shows that suggestions are made at
# all: its suggestion is awaited however long fish takes. Where none is
# expected, the check waits for fish to have finished: it works out a
# suggestion on a thread of its own, which ends half a second after its
# last result, so once the typed text is shown, fish has one thread left
# and sleeps, any suggestion it found has been drawn.
suggestions=("e.txt|ls appl" "|rectangle -s1 -" "|rectangle -s1=" "|rectangle --s2 a" "|rectangle -"
  "|rectangle -s1 4 -")
# shellcheck disable=SC2317 # called in the loop below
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
  screen='' tries=0
  until [[ $screen == *[#\>] ]] || ((tries++ > 600)); do
    sleep 0.1
    # Empty until fish has drawn its prompt, which a busy machine delays.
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
  shown=$(shown_after "case$i" "$typed")
  # Seeing nothing proves nothing unless fish showed the text and finished.
  if [[ -z $expected ]] && ! fish_finished "case$i" "$typed"; then
    printf '%-10s %-24s fish did not show it and finish  <- FAILED\n' fish "'$typed'"
    failed=1
  elif [[ $shown == "$expected" ]]; then
    printf '%-10s %-24s suggests: %s\n' fish "'$typed'" "${shown:-(nothing)}"
  else
    printf '%-10s %-24s suggests: %s; expected: %s  <- FAILED\n' fish "'$typed'" "${shown:-(nothing)}" \
      "${expected:-(nothing)}"
    failed=1
  fi
done
exit "$failed"
