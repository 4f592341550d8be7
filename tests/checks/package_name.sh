# shellcheck shell=bash
# Sourced by the checks that read the packages, after the prologue: package_name FOLDER
# SUFFIX prints the path under build/packages/ of the package with that
# suffix that the build folder makes: dpkg's rectangle_<version>_<Debian's
# name>.deb, and, by our CPack settings (cmake/packaging.cmake),
# rectangle-<version>-<system>-<processor>.tar.gz, .zip or .msi, the
# processor as packaging/architectures.txt writes it (x86_64 and x86 for
# Windows). The folders: release and musl (this machine), <row> and
# <row>-musl (any row of the table), windows and windows-i686.
# shellcheck disable=SC2154 # version: the prologue's
package_name() {  # folder, suffix
  local folder=$1 suffix=${2#.} debian processor system=Linux
  case $folder in
  windows) system=Windows processor=x86_64 ;;
  windows-i686) system=Windows processor=x86 ;;
  *)
    debian=${folder%-musl}
    [[ $debian == release || $debian == musl ]] && debian=$(dpkg --print-architecture)
    processor=$(awk -F' *[|] *' -v row="$debian" '$1 == row { print $3 }' packaging/architectures.txt)
    ;;
  esac
  if [[ $suffix == deb ]]; then
    echo "build/packages/rectangle_${version}_$debian.deb"
  else
    echo "build/packages/rectangle-$version-$system-$processor.$suffix"
  fi
}
