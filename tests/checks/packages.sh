#!/usr/bin/env bash
# What the packages of packaging/package.sh hold, each with its checksum. By default: this
# machine's .deb (fields, files, copyright line, manual, report), the source package's files and
# its .tar.gz on musl (files, at most 64 KiB loaded, report). --cross: every other row's .tar.gz
# and .deb under its qemu-user, each .deb installed in its build root (--installed SUITE).
# --lintian: lintian's verdict on every .changes, no tag at any level. --windows and
# --windows-i686: both processors' .zip and .msi (files; the .exe's machine, manifest and
# version resource, as Windows' loader reads them), then that processor's .zip run, its .msi
# installed, run from the PATH, upgraded and removed under Wine; --windows-i686 then installs
# either .msi over the other: one rectangle remains.
# Usage: tests/checks/packages.sh [--cross | --installed SUITE | --lintian | --windows[-i686]]
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
expected=$'pinta-ala 20\npiiri 18'
packages=$PWD/build/packages
same_lines() { diff <(sort <<<"$1") <(sort <<<"$2") >&2; }
checksums() {  # package files
  local file
  for file; do
    [[ -f $packages/$file.sha256 ]] || fail "no $file or no checksum of it in $packages"
    (cd "$packages" && sha256sum --quiet -c "$file.sha256") || fail "checksum of $file"
  done
}

if [[ ${1:-} == --windows* ]]; then
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  run_wine() { WINEDEBUG=-all WINEPREFIX=$prefix "$wine" "$@"; }
  # Each prefix's server writes the registry as it ends, seconds after the last program.
  # shellcheck disable=SC2317 # run by the trap
  end_wine_servers() {
    local each
    for each in "$work"/wineprefix-*/; do
      WINEPREFIX=$each "$wineserver" -k 2>/dev/null || true
      WINEPREFIX=$each "$wineserver" -w
    done
  }
  trap 'end_wine_servers; rm -rf "$work"' EXIT
  # A Windows of its own for each story: Wine 8 leaves a ";" in PATH at each removal of any
  # .msi's PATH entry, at which its cmd stops looking.
  fresh_windows() {
    prefix=$work/wineprefix-$1
    run_wine wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$prefix "$wineserver" -w
  }
  msiexec_quiet() {  # what it does, msiexec's arguments...
    local status=0
    run_wine msiexec "${@:2}" /qn /l*v "Z:$work/msiexec.log" || status=$?
    ((status == 0)) || fail "$1: msiexec ended with status $status; its log ends:
$(tail -n 20 "$work/msiexec.log" | tr -d '\r')"
  }
  path_value() {
    run_wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
      /v PATH | tr -d '\r' | sed -n 's/.*PATH *REG_[A-Z_]*SZ *//p'
  }
  installed_versions() {  # as Windows lists them, 64-bit programs and 32-bit ones
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
      run_wine reg query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null |
        tr -d '\r' | awk '$1 == "DisplayName" { name = $NF }
          $1 == "DisplayVersion" && name == "rectangle" { print $NF }'
    done
  }
  # pefile is the module of Debian's python3 (the PATH may name another).
  pe_identity() {  # exe: its PE machine, and its manifest's processorArchitecture
    /usr/bin/python3 - "$1" <<'PYTHON'
import pefile, re, sys
pe = pefile.PE(sys.argv[1])
manifest = b""
for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
        data = entry.directory.entries[0].directory.entries[0].data.struct
        manifest = pe.get_data(data.OffsetToData, data.Size)
found = re.search(rb'processorArchitecture="([^"]*)"', manifest)
print(pefile.MACHINE_TYPE[pe.FILE_HEADER.Machine], found[1].decode() if found else "none")
PYTHON
  }
  windows_files=$'LICENSE.txt\nREADME.md\nTHIRD-PARTY-NOTICES.txt\nrectangle.exe\nrectangle.html'
  # Each processor's mingw-w64, .msi architecture and platform, folder, PE machine, manifest
  # processor, and Program Files.
  processors='x86_64 x86_64-w64-mingw32 x64 x64 ProgramFiles64Folder AMD64 amd64 Program Files
x86 i686-w64-mingw32 x86 Intel ProgramFilesFolder I386 x86 Program Files (x86)'
  processor() {  # x86_64|x86: what its packages are and hold
    local machine manifest
    read -r _ triple arch template folder machine manifest program_files \
      <<<"$(grep "^$1 " <<<"$processors")"
    identity="IMAGE_FILE_MACHINE_$machine $manifest"
    name=rectangle-$version-Windows-$1
    zip=$packages/$name.zip
    msi=$packages/$name.msi
  }
  check_windows_files() {  # x86_64|x86; leaves the .zip unpacked in $work/$name
    processor "$1"
    checksums "${zip##*/}" "${msi##*/}"
    same_lines "$name/${windows_files//$'\n'/$'\n'$name/}" \
      "$(cmake -E tar tf "$zip" | grep -v '/$')" || fail "$1 zip contents"
    (cd "$work" && cmake -E tar xf "$zip")
    grep -q '<title>RECTANGLE(1)</title>' "$work/$name/rectangle.html" || fail "the manual page"
    local resources copyright entry exe inside
    resources=$("$triple-windres" -i "$work/$name/rectangle.exe" -O rc)
    copyright=$(grep -m 1 '^Copyright ' "$work/$name/LICENSE.txt")
    for entry in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
      '"ProductName", "rectangle"' '"FileDescription", ' "\"LegalCopyright\", \"$copyright. MIT" \
      'requestedExecutionLevel level=""asInvoker""' \
      'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'; do
      grep -qF "$entry" <<<"$resources" || fail "$1 rectangle.exe's resources lack $entry"
    done
    msiextract -C "$work/msi-$arch" "$msi" >/dev/null
    inside=$(find "$work/msi-$arch" -name rectangle.exe)
    [[ -f $inside ]] || fail "$1 msi: not one rectangle.exe inside: $inside"
    for exe in "$work/$name/rectangle.exe" "$inside"; do
      [[ $(pe_identity "$exe") == "$identity" ]] || fail "$exe: $(pe_identity "$exe")"
    done
    [[ $(msiinfo suminfo "$msi" | sed -n 's/^Template: //p') == "$template;1033" ]] ||
      fail "$1 msi's platform: $(msiinfo suminfo "$msi" | grep Template)"
    grep -q "^INSTALLDIR"$'\t'"$folder"$'\t' <<<"$(msiinfo export "$msi" Directory)" ||
      fail "$1 msi's folder: $(msiinfo export "$msi" Directory | grep INSTALLDIR)"
    echo "${zip##*/}, ${msi##*/}: files as expected; each .exe $identity; msi $template, $folder"
  }
  # A later version's .exe: the fixed numbers after the signature 0xFEEF04BD and the two UTF-16
  # texts of its version resource, as windres writes them.
  restamp() {  # exe, old version, new version
    /usr/bin/python3 - "$@" <<'PYTHON' || fail "could not re-stamp $1 with version $3"
import struct, sys
path, old, new = sys.argv[1:]
data = bytearray(open(path, "rb").read())
def numbers(version):
    major, minor, patch = (int(part) for part in version.split("."))
    return struct.pack("<4I", major << 16 | minor, patch << 16, major << 16 | minor, patch << 16)
start = data.find(struct.pack("<I", 0xFEEF04BD)) + 8
assert start > 8 and data[start:start + 16] == numbers(old), "no fixed version info"
data[start:start + 16] = numbers(new)
old_text, new_text = old.encode("utf-16-le"), new.encode("utf-16-le")
assert len(old_text) == len(new_text) and data.count(old_text) == 2, "not two version texts"
open(path, "wb").write(data.replace(old_text, new_text))
PYTHON
  }
  # The .zip's command; the .msi into Program Files, on the system PATH, replaced by a later
  # version and removed without a trace.
  check_windows_runs() {  # x86_64|x86
    processor "$1"
    fresh_windows "$arch"
    output=$(run_wine "$work/$name/rectangle.exe" -s1 4 -s2 5)
    [[ $output == "$expected" ]] || fail "rectangle.exe from the $1 zip printed: $output"
    local installed="$prefix/drive_c/$program_files/rectangle" path_before resources
    local later=$work/later-$arch
    # Name =-*PATH: the system's variable, set on install and removed on uninstall; Value
    # [~];[INSTALLDIR]: appended, its separator taken away again on removal.
    grep -qxP 'PATH\t=-\*PATH\t\[~\];\[INSTALLDIR\]\tc[0-9]+' \
      <<<"$(msiinfo export "$msi" Environment | tr -d '\r')" ||
      fail "$1 msi's Environment row: $(msiinfo export "$msi" Environment | tail -n +4)"
    path_before=$(path_value)
    msiexec_quiet "the install" /i "Z:$msi"
    same_lines "$windows_files" "$(ls "$installed")" || fail "$1 installed files"
    # shellcheck disable=SC1003 # a Windows path, ending in a backslash
    [[ $(path_value) == *"C:\\$program_files\\rectangle\\" ]] || fail "PATH: $(path_value)"
    output=$(run_wine cmd /c "rectangle -s1 4 -s2 5" | tr -d '\r')
    [[ $output == "$expected" ]] || fail "rectangle from the PATH printed: $output"
    [[ $(installed_versions) == "$version" ]] || fail "installed: $(installed_versions)"
    # The same files, the .exe re-stamped: the installer replaces a file by a later version only.
    cp -r "$work/$name" "$later-staged"
    restamp "$later-staged/rectangle.exe" "$version" "$next"
    cmake -DCPACK_PACKAGE_VERSION="$next" -DCPACK_RECTANGLE_MSI_ARCH="$arch" \
      -DCPACK_RECTANGLE_WXS_TEMPLATE="$PWD/packaging/windows/rectangle.wxs.in" \
      -DCPACK_TEMPORARY_DIRECTORY="$later-staged" -DCPACK_TOPLEVEL_DIRECTORY="$later" \
      -DCPACK_PACKAGE_FILE_NAME=later -P packaging/windows/make_msi.cmake >/dev/null
    msiexec_quiet "the upgrade to $next" /i "Z:$later/msi/later.msi"
    [[ $(installed_versions) == "$next" ]] || fail "upgraded: $(installed_versions | xargs)"
    resources=$("$triple-windres" -i "$installed/rectangle.exe" -O rc)
    grep -qF "\"FileVersion\", \"$next\"" <<<"$resources" ||
      fail "the upgrade left rectangle.exe at another version than $next"
    msiexec_quiet "the removal" /x "Z:$later/msi/later.msi"
    [[ ! -e $installed ]] || fail "files left after removal: $(ls "$installed")"
    # As before, but for Wine's ";" of each removal: this version's, the later one's.
    [[ $(path_value) == "$path_before;;" ]] || fail "PATH after removal: $(path_value)"
    [[ -z $(installed_versions) ]] || fail "still registered: $(installed_versions)"
    echo "${msi##*/}: installs, runs from the PATH, upgrades to $next, removes cleanly"
  }
  check_windows_files x86
  if [[ $1 == --windows ]]; then
    check_windows_files x86_64
    check_windows_runs x86_64
    exit 0
  fi
  check_windows_runs x86
  one_installed() {  # the Program Files folder that holds it, alone, on the PATH once
    local other entry found=""
    [[ $(installed_versions) == "$version" ]] || fail "installed: $(installed_versions | xargs)"
    for other in "Program Files" "Program Files (x86)"; do
      [[ $other == "$1" || ! -e "$prefix/drive_c/$other/rectangle" ]] || fail "left in $other"
    done
    [[ $(grep -o rectangle <<<"$(path_value)" | wc -l) == 1 ]] || fail "PATH: $(path_value)"
    # Searched as Windows searches it, past the empty entries at which Wine's cmd stops.
    while IFS= read -r -d ';' entry; do
      entry=${entry//\\//}
      [[ -n $entry && -f "$prefix/drive_c/${entry#C:/}/rectangle.exe" ]] && { found=$entry; break; }
    done <<<"$(path_value);"
    [[ $found == "C:/$1/rectangle/" ]] || fail "rectangle found on the PATH in: ${found:-nothing}"
    [[ $(run_wine "${found}rectangle.exe" -s1 4 -s2 5 | tr -d '\r') == "$expected" ]] ||
      fail "rectangle from the PATH"
  }
  fresh_windows both
  x86=$msi
  x64=$packages/rectangle-$version-Windows-x86_64.msi
  msiexec_quiet "the x64 install" /i "Z:$x64"
  msiexec_quiet "x86 over x64" /i "Z:$x86"
  one_installed "Program Files (x86)"
  msiexec_quiet "x64 over x86" /i "Z:$x64"
  one_installed "Program Files"
  msiexec_quiet "the removal" /x "Z:$x64"
  [[ -z $(installed_versions) ]] || fail "still registered: $(installed_versions)"
  echo "msi: x86 over x64 and x64 over x86 each leave one rectangle, on the PATH once"
  exit 0
fi

exact_args=(-s1 -9223372036854775808 -s2 -9223372036854775808)
exact=$'pinta-ala 85070591730234615865843651857942052864\npiiri -36893488147419103232'
check_reports() {  # which package, how to run one of its programs, the command
  local output
  output=$($2 "$3" -s1 4 -s2 5)
  [[ $output == "$expected" ]] || fail "rectangle from $1 printed: $output"
  output=$($2 "$3" "${exact_args[@]}")
  [[ $output == "$exact" ]] || fail "rectangle from $1 printed: $output"
}
check_deb() {  # Debian architecture
  local deb=$packages/rectangle_${version}_$1.deb warnings
  checksums "rectangle_${version}_$1.changes" "${deb##*/}" \
    "rectangle-dbgsym_${version}_$1.deb" "rectangle_${version}_$1.buildinfo"
  [[ $(dpkg-deb -f "$deb" Section) == utils ]] || fail "Section: $(dpkg-deb -f "$deb" Section)"
  # dpkg-shlibdeps found the C library and nothing else.
  [[ $(dpkg-deb -f "$deb" Depends) =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] ||
    fail "Depends: $(dpkg-deb -f "$deb" Depends)"
  same_lines "$(printf './usr/%s\n' bin/rectangle share/bash-completion/completions/rectangle \
    share/doc/rectangle/{README.md.gz,THIRD-PARTY-NOTICES.gz,changelog.gz,copyright} \
    share/fish/vendor_completions.d/rectangle.fish share/lintian/overrides/rectangle \
    share/man/man1/rectangle.1.gz share/zsh/vendor-completions/_rectangle)" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')" || fail "$1 deb file list"
  rm -rf "$work/deb"
  dpkg-deb -x "$deb" "$work/deb"
  copyright=$(sed -n '/^Copyright: /{s//Copyright (c) /p;q}' \
    "$work/deb/usr/share/doc/rectangle/copyright")
  [[ $copyright == "$(grep -m 1 '^Copyright ' LICENSE)" ]] || fail "$1 deb's copyright: $copyright"
  warnings=$(zcat "$work/deb/usr/share/man/man1/rectangle.1.gz" | groff -ww -z -man 2>&1)
  [[ -z $warnings ]] || fail "man page warnings: $warnings"
  echo "deb: ${deb##*/}: control fields and files as expected"
}
check_tgz() {  # processor as in the file name, how to run one of its programs
  local name=rectangle-$version-Linux-$1 loaded=0 size binary
  checksums "$name.tar.gz"
  same_lines "$(printf '%s\n' "$name"/{bin/rectangle,share/bash-completion/completions/rectangle} \
    "$name"/share/doc/rectangle/{LICENSE,README.md,THIRD-PARTY-NOTICES} \
    "$name"/share/{fish/vendor_completions.d/rectangle.fish,man/man1/rectangle.1.gz} \
    "$name"/share/zsh/site-functions/_rectangle)" \
    "$(tar tzf "$packages/$name.tar.gz" | grep -v '/$')" ||
    fail "$1 tar.gz file list"
  tar xzf "$packages/$name.tar.gz" -C "$work"
  binary=$work/$name/bin/rectangle
  # musl's text for an unknown error, and nothing of the GNU C library.
  { grep -q 'No error information' "$binary" && ! grep -qi 'glibc' "$binary"; } ||
    fail "the $1 .tar.gz's binary is not on musl"
  # The segments' bytes; the file may be larger, its segments 64 KiB apart for 64 KiB pages.
  for size in $(readelf -lW "$binary" | awk '$1 == "LOAD" { print $5 }'); do
    loaded=$((loaded + size))
  done
  ((loaded > 0 && loaded <= 65536)) || fail "the $1 binary loads $loaded bytes, over 64 KiB"
  check_reports "the $1 tar.gz" "$2" "$binary"
  echo "tar.gz: $name.tar.gz: files, binary on musl ($loaded bytes loaded), report as expected"
}

case ${1:-} in
--installed) # each other row's .deb beside its libc6, run from the PATH under its qemu-user
  while read -r architecture _ emulator _ <&3; do
    [[ $architecture != "$(dpkg --print-architecture)" ]] || continue
    dpkg -i "$packages/rectangle_${version}_$architecture.deb" >/dev/null
    check_reports "the $architecture deb" "$emulator" "$(command -v rectangle)"
    dpkg -r rectangle >/dev/null
    echo "deb: rectangle_${version}_$architecture.deb: installed beside libc6:$architecture, runs"
  done 3< <(packaging/architectures.sh "${2:?usage: --installed SUITE}")
  ;;
--lintian)
  need lintian lintian
  # The overrides are the hints about machine code, each with its reason; one that no longer
  # matches is itself a tag.
  changes=("$packages"/rectangle_"$version"_*.changes)
  [[ -f ${changes[0]} ]] || fail "no .changes in $packages (packaging/package.sh --linux)"
  verdict=$(lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "${changes[@]}" 2>&1) ||
    fail "lintian: $verdict"
  verdict=$(grep -v 'running with root privileges' <<<"$verdict" || true)
  [[ -z $verdict ]] || fail "lintian $(lintian --print-version): $verdict"
  echo "lintian $(lintian --print-version): no tag at any level in ${changes[*]##*/}"
  ;;
--cross)
  while read -r architecture processor emulator _ <&3; do
    [[ $architecture != "$(dpkg --print-architecture)" ]] || continue
    check_tgz "$processor" "$emulator"
    check_deb "$architecture"
  done 3< <(packaging/architectures.sh)
  for suite in $(packaging/architectures.sh | cut -d' ' -f4 | sort -u); do
    packaging/clean_root.sh run "build-$suite" "tests/checks/packages.sh --installed $suite"
  done
  ;;
*)
  check_deb "$(dpkg --print-architecture)"
  check_reports "the $(dpkg --print-architecture) deb" "" "$work/deb/usr/bin/rectangle"
  checksums "rectangle_${version}_source.changes" "rectangle_$version.dsc" \
    "rectangle_$version.tar.xz" "rectangle_${version}_source.buildinfo"
  echo "source package: rectangle_$version.dsc: its files and checksums"
  check_tgz "$(packaging/architectures.sh | awk -v row="$(dpkg --print-architecture)" \
    '$1 == row { print $2 }')" ""
  ;;
esac
