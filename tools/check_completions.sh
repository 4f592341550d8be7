#!/usr/bin/env bash
# Tries the completions for bash, zsh and fish in the shells themselves:
# what each offers after a partly typed command line.
# Usage: tools/check_completions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
completions=$PWD/completions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
all='--help --s1 --s2 -h -s1 -s2'
failed=0

verdict() {  # shell, line, expected, actual
  if [[ $3 == "$4" ]]; then
    printf '%-5s %-24s offers: %s\n' "$1" "'$2'" "${4:-(nothing)}"
  else
    printf '%-5s %-24s offers: %s; expected: %s  <- FAILED\n' "$1" "'$2'" "${4:-(nothing)}" \
      "${3:-(nothing)}"
    failed=1
  fi
}

# bash: the words as bash forms them, "=" being a word of its own.
bash_offers() {  # the words, the last being the one under the cursor
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
           _rectangle; printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' \
    _ "$completions/rectangle.bash" "$@"
}
bash_case() {  # expected, then the words
  local expected=$1
  shift
  verdict bash "$*" "$expected" "$(bash_offers "$@")"
}
bash_case "$all" rectangle ''
bash_case "$all" rectangle -
bash_case '--help --s1 --s2' rectangle --
bash_case "$all" rectangle -s1 = 4 -
bash_case "$all" rectangle --s2 = -3 -s1 5 ''
bash_case '-s1 -s2' rectangle -s1 4 -s
bash_case '' rectangle -s1 ''
bash_case '' rectangle -s1 =
bash_case '' rectangle -s1 = ''
bash_case '' rectangle 5 -
bash_case '' rectangle -- -

# zsh: an interactive shell on a pseudo-terminal, where a TAB runs the real
# completion system; compadd is wrapped to record what is offered.
zsh_offers() {  # the command line
  timeout 60 zsh -f -c '
    zmodload zsh/zpty
    zpty z zsh -f -i
    zpty -w z "fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -d $2/dump"
    zpty -w z "compadd() { builtin compadd -O __got \"\$@\"; print -l -- \$__got >> $2/offered; builtin compadd \"\$@\"; }"
    # The quotes keep the echo of what is typed from matching the output.
    zpty -w z "print re\"\"ady"
    zpty -r -m z out "*ready*"
    # Keys are handled in order: once the marker is printed, the TAB has
    # been completed.
    zpty -w -n z "$3"$'"'"'\t\C-u'"'"'
    zpty -w z "print do\"\"ne"
    zpty -r -m z out "*done*"
    zpty -d z' _ "$completions" "$work" "$1"
  [[ -f $work/offered ]] && grep -v '^$' "$work/offered" | sort -u | xargs
  rm -f "$work/offered"
}
zsh_case() {  # expected, command line
  verdict zsh "$2" "$1" "$(zsh_offers "$2")"
}
zsh_case "$all" 'rectangle -'
zsh_case "$all" 'rectangle -s1=4 -'
zsh_case "$all" 'rectangle --s1 4 -s2=5 -'
zsh_case '--help --s1 --s2' 'rectangle --'
zsh_case '' 'rectangle 5 -'

# fish: its own completion query.
fish_case() {  # expected, command line
  local offered
  offered=$(fish --no-config -c "source $completions/rectangle.fish; complete -C '$2'" |
    cut -f1 | sort | xargs)
  verdict fish "$2" "$1" "$offered"
}
fish_case "$all" 'rectangle -'
fish_case "$all" 'rectangle -s1=4 -'
fish_case '--help --s1 --s2' 'rectangle --'
fish_case '' 'rectangle -s1 '

exit "$failed"
