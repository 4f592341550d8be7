# bash completion for rectangle
_rectangle() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local i=1
  # Options are read only up to the first argument that is not one, a lone
  # "-" or "--"; after that come arguments the command ignores, and file
  # names are offered as for any command. Bash splits "-s1=4" into the
  # three words "-s1", "=" and "4".
  while ((i < COMP_CWORD)); do
    case ${COMP_WORDS[i]} in
      -s1 | -s2 | --s1 | --s2)
        # The value: the word after "=", or else the next word.
        if [[ ${COMP_WORDS[i + 1]-} == = ]]; then ((i += 3)); else ((i += 2)); fi
        continue
        ;;
      - | --)
        _rectangle_files
        return 0
        ;;
      -*)
        # Another option, maybe written with "=value".
        if [[ ${COMP_WORDS[i + 1]-} == = ]]; then ((i += 3)); else ((i += 1)); fi
        continue
        ;;
      *)
        _rectangle_files
        return 0
        ;;
    esac
  done
  # The cursor is on a side length (or on the "=" before one): any integer.
  ((i == COMP_CWORD)) || return 0
  [[ $cur == = ]] && return 0
  if [[ -z $cur || $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '-s1 -s2 --s1 --s2 -h --help' -- "$cur")
  else
    _rectangle_files  # the first argument that is not an option
  fi
}
_rectangle_files() {
  if declare -F _filedir >/dev/null; then
    _filedir  # bash-completion's, which quotes and marks folders
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _rectangle rectangle
