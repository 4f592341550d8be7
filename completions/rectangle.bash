# bash completion for rectangle
_rectangle() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local i=1
  # Options are read only up to the first argument that is not one, a lone
  # "-" or "--"; nothing is offered after that. Bash splits "-s1=4" into the
  # three words "-s1", "=" and "4".
  while ((i < COMP_CWORD)); do
    case ${COMP_WORDS[i]} in
      -s1 | -s2 | --s1 | --s2)
        # The value: the word after "=", or else the next word.
        if [[ ${COMP_WORDS[i + 1]-} == = ]]; then ((i += 3)); else ((i += 2)); fi
        continue
        ;;
      - | --) return 0 ;;
      -*)
        # Another option, maybe written with "=value".
        if [[ ${COMP_WORDS[i + 1]-} == = ]]; then ((i += 3)); else ((i += 1)); fi
        continue
        ;;
      *) return 0 ;;
    esac
  done
  # The cursor is on a side length (or on the "=" before one): any integer.
  ((i == COMP_CWORD)) || return 0
  [[ $cur == = ]] && return 0
  COMPREPLY=($(compgen -W '-s1 -s2 --s1 --s2 -h --help' -- "$cur"))
}
complete -F _rectangle rectangle
