# bash completion for rectangle
_rectangle() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local i
  # Options are read only up to the first non-option or "--".
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -s1 | -s2 | --s1 | --s2) ((i++)) ;;
      -- | -) return 0 ;;
      -*) ;;
      *) return 0 ;;
    esac
  done
  case $prev in
    -s1 | -s2 | --s1 | --s2) return 0 ;;  # a side length follows
  esac
  COMPREPLY=($(compgen -W '-s1 -s2 -h' -- "$cur"))
}
complete -F _rectangle rectangle
