#!/usr/bin/env bash
# Builds the packages and checks what is inside them: the .deb's control
# fields and file list, the .tar.gz's file list, and that the command
# unpacked from each runs and prints the report. With --windows, the same
# for the .zip, whose rectangle.exe runs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(rectangle VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
expected=$'pinta-ala 20\npiiri 18'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package check failed: $*" >&2
  exit 1
}

same_lines() {  # expected actual: the same lines, in any order
  diff <(sort <<<"$1") <(sort <<<"$2") >/dev/null || {
    diff <(sort <<<"$1") <(sort <<<"$2") >&2
    return 1
  }
}

if [[ ${1:-} == --windows ]]; then
  cpack --preset windows >/dev/null
  zip=build/windows/rectangle-$version-Windows-x86_64.zip
  [[ -f $zip ]] || fail "no $zip"
  listing=$(cmake -E tar tf "$zip")
  same_lines "rectangle-$version-Windows-x86_64/bin/
rectangle-$version-Windows-x86_64/bin/rectangle.exe" "$listing" || fail "zip contents"
  (cd "$work" && cmake -E tar xf "$OLDPWD/$zip")
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  output=$(WINEDEBUG=-all WINEPREFIX="$PWD/build/windows/wineprefix" \
    "$wine" "$work/rectangle-$version-Windows-x86_64/bin/rectangle.exe" -s1 4 -s2 5)
  [[ $output == "$expected" ]] || fail "rectangle.exe from the zip printed: $output"
  echo "zip: $zip: contents and report as expected"
  exit 0
fi

cpack --preset release >/dev/null
name=rectangle-$version-Linux-x86_64
deb=build/release/$name.deb
tgz=build/release/$name.tar.gz
[[ -f $deb && -f $tgz ]] || fail "packages missing"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == rectangle ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
# The binary is static: it depends on nothing.
[[ -z $(field Depends) ]] || fail "a static binary with Depends: $(field Depends)"
readelf -l "build/release/rectangle" | grep -q INTERP && fail "binary is not static"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
same_lines "./usr/bin/rectangle
./usr/share/bash-completion/completions/rectangle
./usr/share/man/man1/rectangle.1.gz" "$files" || fail "deb file list"

dpkg-deb -x "$deb" "$work/deb"
output=$("$work/deb/usr/bin/rectangle" -s1 4 -s2 5)
[[ $output == "$expected" ]] || fail "rectangle from the deb printed: $output"
warnings=$(zcat "$work/deb/usr/share/man/man1/rectangle.1.gz" | groff -ww -z -man 2>&1)
[[ -z $warnings ]] || fail "man page warnings: $warnings"

files=$(tar tzf "$tgz" | grep -v '/$')
same_lines "$name/bin/rectangle
$name/share/bash-completion/completions/rectangle
$name/share/man/man1/rectangle.1.gz" "$files" || fail "tar.gz file list"
tar xzf "$tgz" -C "$work"
output=$("$work/$name/bin/rectangle" -s1 4 -s2 5)
[[ $output == "$expected" ]] || fail "rectangle from the tar.gz printed: $output"

echo "deb: $deb: control fields, files and report as expected"
echo "tar.gz: $tgz: files and report as expected"
