# shellcheck shell=bash
# Sourced by the scripts that read the packages: made_by PRESET SUFFIX prints
# the path of the package that PRESET made whose name ends in SUFFIX, by
# the name CPack gave it (tools/package.sh lists a preset's packages in
# build/packages/<preset>.made), and fails naming what is missing.
made_by() {  # preset, suffix
  local name
  name=$(grep -x ".*[.]${2#.}" "build/packages/$1.made" 2>/dev/null) ||
    { echo "no $2 that $1 made in build/packages: run tools/package.sh" >&2; return 1; }
  echo "build/packages/$name"
}
