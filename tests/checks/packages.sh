#!/usr/bin/env bash
# Checks what is in the packages that packaging/package.sh made (with the same
# option): the .deb's control fields, its file list, its copyright line
# (LICENSE's);
# the .tar.gz's file list and its binary on musl, loading at most 64 KiB;
# each package's checksum file; and that the command taken from each
# package prints the report and its manual renders cleanly. (The libraries
# a binary needs, and static-pie, are the hardening check's to read.)
# With --windows: for 64-bit and 32-bit (x86) Windows, the .zip's files, the
# .exe's machine and manifest in each package, the .msi's platform and
# folder; for 64-bit, the .zip's rectangle.exe under Wine, and
# the .msi installed, run from the PATH, upgraded and removed under Wine.
# With --windows-i686, which runs 32-bit x86 programs: the same for x86,
# then either .msi installed over the other, which leaves one rectangle.
# With --cross: the .tar.gz and the .deb of each other Linux architecture,
# the command from each run under qemu-user: the .tar.gz's here, each
# .deb's installed in its release's build root beside its architecture's
# libc6 (--installed SUITE, which runs there).
# With --lintian, in a root of the newest suite (packaging/suites.txt),
# whose lintian knows the newest policy: its verdict on every .changes
# together (the source package's, and each architecture's .deb, -dbgsym
# and .buildinfo).
# Usage: tests/checks/packages.sh [--windows | --windows-i686 | --cross | --installed SUITE | --lintian]
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
expected=$'pinta-ala 20\npiiri 18'
packages=$PWD/build/packages

same_lines() {  # expected actual: the same lines, in any order
  diff <(sort <<<"$1") <(sort <<<"$2") >&2
}

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
prefix=$work/wineprefix
run_wine() { WINEDEBUG=-all WINEPREFIX=$prefix "$wine" "$@"; }
# Wine's server outlives the last program by seconds, writing the registry
# into its prefix as it ends: each prefix's server is ended, and waited for,
# before $work goes (-k fails where none runs; -w waits for its end).
end_wine_servers() {
  local each
  for each in "$work"/wineprefix-*/; do
    [[ -d $each ]] || continue
    WINEPREFIX=$each "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$each "$wineserver" -w
  done
}
trap 'end_wine_servers; rm -rf "$work"' EXIT
# A Windows of its own for each installer's story: Wine's removal of a PATH
# entry leaves its separator behind (PATH ends in one ";" more after each
# install and removal), at which Wine's cmd stops looking. Wine 8.0 does
# so for any .msi whose Environment row appends to PATH, not ours alone
# (a minimal one of another name, three rounds: ";", ";;", ";;;").
fresh_windows() {  # name
  prefix=$work/wineprefix-$1
  run_wine wineboot -i >/dev/null 2>&1 || true  # a fresh prefix, made quietly
  # Its making goes on in processes of its own (the services, the registry
  # written out): the prefix is whole once its server has ended.
  WINEPREFIX=$prefix "$wineserver" -w
}
# An installer run without a window; a failure says msiexec's status and
# shows the end of its log.
msiexec_quiet() {  # what it does, msiexec's arguments...
  local what=$1 status=0
  shift
  rm -f "$work/msiexec.log"
  run_wine msiexec "$@" /qn /l*v "Z:$work/msiexec.log" || status=$?
  ((status == 0)) || fail "$what: msiexec ended with status $status; its log ends:
$(tail -n 20 "$work/msiexec.log" 2>/dev/null | tr -d '\r')"
}

# package_name: a package's name.
# shellcheck source=tests/checks/package_name.sh
source tests/checks/package_name.sh

# Each package, by its name, with its checksum.
checksums() {  # package files
  local file
  for file; do
    [[ -f $packages/$file ]] || fail "no $file in $packages (packaging/package.sh makes it)"
    [[ -f $packages/$file.sha256 ]] || fail "no checksum file for $file"
    (cd "$packages" && sha256sum --quiet -c "$file.sha256") || fail "checksum of $file"
  done
}

if [[ ${1:-} == --windows || ${1:-} == --windows-i686 ]]; then
  path_value() {
    run_wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH |
      tr -d '\r' | sed -n 's/.*PATH *REG_[A-Z_]*SZ *//p'
  }
  # What Windows lists as installed, 64-bit programs and 32-bit ones.
  installed_versions() {
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
      run_wine reg query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null |
        tr -d '\r' | awk '$1 == "DisplayName" { name = $NF } $1 == "DisplayVersion" && name == "rectangle" { print $NF }'
    done
  }
  # What either package holds: in the .zip's folder, and in the folder the
  # .msi installs.
  windows_files="LICENSE.txt
README.md
THIRD-PARTY-NOTICES.txt
rectangle.exe
rectangle.html"
  # Each processor's packages, as files: its preset, the package name's
  # processor, mingw-w64's triple and the installer's processor. Leaves the
  # .zip unpacked in $work/$name, for check_windows_runs.
  check_windows_files() {  # preset x86_64|x86 triple msi-arch
    local preset=$1 processor=$2 triple=$3 arch=$4
    zip=$(package_name "$preset" zip)
    zip=${zip##*/}
    msi=$(package_name "$preset" msi)
    msi=${msi##*/}
    name=${zip%.zip}
    checksums "$zip" "$msi"
    zip=$packages/$zip
    msi=$packages/$msi
    same_lines "$name/${windows_files//$'\n'/$'\n'$name/}" "$(cmake -E tar tf "$zip" | grep -v '/$')" ||
      fail "$processor zip contents"
    (cd "$work" && cmake -E tar xf "$zip")
    grep -q '<title>RECTANGLE(1)</title>' "$work/$name/rectangle.html" || fail "the manual page"
    # The version resource and the manifest, as Windows reads them.
    # Its copyright is the line of the LICENSE beside it.
    resources=$("$triple-windres" -i "$work/$name/rectangle.exe" -O rc)
    copyright=$(grep -m 1 '^Copyright ' "$work/$name/LICENSE.txt")
    for entry in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
      '"ProductName", "rectangle"' '"FileDescription", ' "\"LegalCopyright\", \"$copyright. MIT License." \
      'requestedExecutionLevel level=""asInvoker""' \
      'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'; do
      grep -qF "$entry" <<<"$resources" || fail "$processor rectangle.exe's resources lack $entry"
    done
    # Each .exe as Windows' loader reads it (pefile): its machine, and the
    # processor its manifest names; the .msi's platform and Program Files
    # are the .exe's inside it.
    local identity="IMAGE_FILE_MACHINE_I386 x86" template=Intel folder=ProgramFilesFolder exe
    [[ $arch == x86 ]] ||
      identity="IMAGE_FILE_MACHINE_AMD64 amd64" template=x64 folder=ProgramFiles64Folder
    msiextract -C "$work/msi-$arch" "$msi" >/dev/null
    local inside
    inside=$(find "$work/msi-$arch" -name rectangle.exe)
    [[ -f $inside ]] || fail "$processor msi: not one rectangle.exe inside: $inside"
    for exe in "$work/$name/rectangle.exe" "$inside"; do
      [[ $(pe_identity "$exe") == "$identity" ]] ||
        fail "${exe#"$work/"}: machine and manifest: $(pe_identity "$exe")"
    done
    [[ $(msiinfo suminfo "$msi" | sed -n 's/^Template: //p') == "$template;1033" ]] ||
      fail "$processor msi's platform: $(msiinfo suminfo "$msi" | grep Template)"
    local directories
    directories=$(msiinfo export "$msi" Directory)
    grep -q "^INSTALLDIR"$'\t'"$folder"$'\t' <<<"$directories" ||
      fail "$processor msi's folder: $(grep INSTALLDIR <<<"$directories")"
    echo "$processor .exe in the zip and the msi: $identity; msi: $template, $folder"
    echo "zip and msi: $(basename "$zip"), $(basename "$msi"): contents as expected"
  }
  # Debian's python3, whose module python3-pefile is (the PATH may name another).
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
  # Stamps another version, of the same length, into an .exe's version
  # resource: its fixed numbers (after the signature 0xFEEF04BD) and its
  # texts (UTF-16), as windres writes them from the version.
  restamp() {  # exe, old version, new version
    python3 - "$@" <<'PYTHON' || fail "could not re-stamp $1 with version $3"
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
  # The command run from the .zip; then the installer: per machine into its
  # Program Files, the folder on the system PATH, replaced by a later
  # version, and removed without a trace. Each in a Windows of its own.
  check_windows_runs() {  # x86_64|x86 msi-arch program-files
    local processor=$1 arch=$2 program_files=$3 triple=x86_64-w64-mingw32
    [[ $processor == x86_64 ]] || triple=i686-w64-mingw32
    fresh_windows "$arch"
    output=$(run_wine "$work/$name/rectangle.exe" -s1 4 -s2 5)
    [[ $output == "$expected" ]] || fail "rectangle.exe from the $processor zip printed: $output"
    echo "zip: $(basename "$zip"): report as expected"
    local folder="$prefix/drive_c/$program_files/rectangle"
    # The PATH entry, as the installer's Environment table writes it: Name
    # =-*PATH (set on install, removed on uninstall, the system's variable),
    # Value [~];[INSTALLDIR] (appended to what is there), which Windows
    # documents as taken away again, separator and all, on removal.
    grep -qxP 'PATH\t=-\*PATH\t\[~\];\[INSTALLDIR\]\tc[0-9]+' <<<"$(msiinfo export "$msi" Environment | tr -d '\r')" ||
      fail "$processor msi's Environment row: $(msiinfo export "$msi" Environment | tail -n +4)"
    local path_before
    path_before=$(path_value)
    msiexec_quiet "the install" /i "Z:$msi"
    same_lines "$windows_files" "$(ls "$folder")" || fail "$processor installed files"
    # A Windows path, whose last character is a backslash.
    # shellcheck disable=SC1003
    [[ $(path_value) == *"C:\\$program_files\\rectangle\\" ]] || fail "PATH after install: $(path_value)"
    output=$(run_wine cmd /c "rectangle -s1 4 -s2 5" | tr -d '\r')
    [[ $output == "$expected" ]] || fail "rectangle from the PATH printed: $output"
    [[ $(installed_versions) == "$version" ]] || fail "installed: $(installed_versions)"

    # A later version replaces this one: the same staged files, but the
    # .exe re-stamped with the later version, as its own build would be (the
    # installer replaces a versioned file only with a later version).
    later=$next
    cp -r "$work/$name" "$work/later-staged-$arch"
    restamp "$work/later-staged-$arch/rectangle.exe" "$version" "$later"
    cmake -DCPACK_PACKAGE_VERSION="$later" -DCPACK_RECTANGLE_MSI_ARCH="$arch" \
      -DCPACK_RECTANGLE_WXS_TEMPLATE="$PWD/packaging/windows/rectangle.wxs.in" \
      -DCPACK_TEMPORARY_DIRECTORY="$work/later-staged-$arch" -DCPACK_TOPLEVEL_DIRECTORY="$work/later-$arch" \
      -DCPACK_PACKAGE_FILE_NAME=later -P packaging/windows/make_msi.cmake >/dev/null
    msiexec_quiet "the upgrade to $later" /i "Z:$work/later-$arch/msi/later.msi"
    [[ $(installed_versions) == "$later" ]] || fail "after the upgrade: $(installed_versions | xargs)"
    grep -qF "\"FileVersion\", \"$later\"" <<<"$("$triple-windres" -i "$folder/rectangle.exe" -O rc)" ||
      fail "the upgrade left the installed rectangle.exe at another version than $later"

    msiexec_quiet "the removal" /x "Z:$work/later-$arch/msi/later.msi"
    [[ ! -e $folder ]] || fail "files left after removal: $(ls "$folder")"
    # PATH as it was before, but for the ";" that Wine leaves (above) at
    # each removal: the upgrade's of this version, then the later one's.
    [[ $(path_value) == "$path_before;;" ]] || fail "PATH after removal: $(path_value), before: $path_before"
    [[ -z $(installed_versions) ]] || fail "still registered: $(installed_versions)"
    echo "msi: $(basename "$msi"): installs, runs from the PATH, upgrades to $later, removes cleanly"
  }
  if [[ $1 == --windows ]]; then
    # The x86 packages' files too: they need no 32-bit run.
    check_windows_files windows-i686 x86 i686-w64-mingw32 x86
    check_windows_files windows x86_64 x86_64-w64-mingw32 x64
    check_windows_runs x86_64 x64 "Program Files"
    exit 0
  fi
  check_windows_files windows-i686 x86 i686-w64-mingw32 x86
  check_windows_runs x86 x86 "Program Files (x86)"

  # One upgrade family: either package installed over the other replaces
  # it, and the machine has one rectangle, on the PATH once.
  one_installed() {  # the Program Files folder that holds it
    local other
    [[ $(installed_versions) == "$version" ]] || fail "installed: $(installed_versions | xargs)"
    [[ -f "$prefix/drive_c/$1/rectangle/rectangle.exe" ]] || fail "no rectangle in $1"
    for other in "Program Files" "Program Files (x86)"; do
      [[ $other == "$1" || ! -e "$prefix/drive_c/$other/rectangle" ]] ||
        fail "rectangle left in $other"
    done
    [[ $(grep -o rectangle <<<"$(path_value)" | wc -l) == 1 ]] || fail "PATH: $(path_value)"
    # The PATH searched as Windows searches it, past empty entries: Wine's
    # removal of the replaced package's entry leaves one (";;"), at which
    # Wine's cmd stops looking.
    local entry found=""
    while IFS= read -r -d ';' entry; do
      [[ -n $entry ]] || continue
      entry=${entry//\\//}
      [[ -f "$prefix/drive_c/${entry#C:/}/rectangle.exe" ]] && { found=$entry; break; }
    done <<<"$(path_value);"
    [[ $found == "C:/$1/rectangle/" ]] || fail "rectangle found on the PATH in: ${found:-nothing}"
    output=$(run_wine "${found}rectangle.exe" -s1 4 -s2 5 | tr -d '\r')
    [[ $output == "$expected" ]] || fail "rectangle from the PATH printed: $output"
  }
  fresh_windows both
  x64=$PWD/$(package_name windows msi)
  x86=$PWD/$(package_name windows-i686 msi)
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

# The exact results that need more than 64 bits, on every architecture.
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
  local arch=$1 deb
  deb=rectangle_${version}_$arch.deb
  checksums "rectangle_${version}_$arch.changes" "$deb" \
    "rectangle-dbgsym_${version}_$arch.deb" "rectangle_${version}_$arch.buildinfo"
  deb=$packages/$deb
  # Its name (above) is dpkg's, from the Package, Version and Architecture
  # fields, so those hold what the name says.
  field() { dpkg-deb -f "$deb" "$1"; }
  [[ $(field Section) == utils ]] || fail "Section: $(field Section)"
  # The C library, as dpkg-shlibdeps found it, and nothing else.
  [[ $(field Depends) =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] || fail "Depends: $(field Depends)"
  same_lines "./usr/bin/rectangle
./usr/share/bash-completion/completions/rectangle
./usr/share/doc/rectangle/README.md.gz
./usr/share/doc/rectangle/THIRD-PARTY-NOTICES.gz
./usr/share/doc/rectangle/changelog.gz
./usr/share/doc/rectangle/copyright
./usr/share/fish/vendor_completions.d/rectangle.fish
./usr/share/lintian/overrides/rectangle
./usr/share/man/man1/rectangle.1.gz
./usr/share/zsh/vendor-completions/_rectangle" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')" ||
    fail "$arch deb file list"
  rm -rf "$work/deb"
  dpkg-deb -x "$deb" "$work/deb"
  # The copyright line is the licence's own.
  copyright=$work/deb/usr/share/doc/rectangle/copyright
  [[ $(sed -n '/^Copyright: /{s//Copyright (c) /p;q}' "$copyright") == \
    "$(grep -m 1 '^Copyright ' LICENSE)" ]] || fail "the $arch deb's copyright line is not LICENSE's"
  local warnings
  warnings=$(zcat "$work/deb/usr/share/man/man1/rectangle.1.gz" | groff -ww -z -man 2>&1)
  [[ -z $warnings ]] || fail "man page warnings: $warnings"
  echo "deb: $(basename "$deb"): control fields and files as expected"
}

check_tgz() {  # preset, processor as in the file name, how to run one of its programs
  local preset=$1 processor=$2 runner=$3 tgz name
  tgz=$(package_name "$preset" tar.gz)
  tgz=${tgz##*/}
  name=${tgz%.tar.gz}
  checksums "$tgz"
  tgz=$packages/$tgz
  same_lines "$name/bin/rectangle
$name/share/bash-completion/completions/rectangle
$name/share/doc/rectangle/LICENSE
$name/share/doc/rectangle/README.md
$name/share/doc/rectangle/THIRD-PARTY-NOTICES
$name/share/fish/vendor_completions.d/rectangle.fish
$name/share/man/man1/rectangle.1.gz
$name/share/zsh/site-functions/_rectangle" "$(tar tzf "$tgz" | grep -v '/$')" ||
    fail "$processor tar.gz file list"
  tar xzf "$tgz" -C "$work"
  local binary=$work/$name/bin/rectangle
  # musl's text for an unknown error, and nothing of the GNU C library.
  { grep -q 'No error information' "$binary" && ! grep -qi 'glibc' "$binary"; } ||
    fail "the $processor .tar.gz's binary is not on musl"
  # What is loaded is at most 64 KiB on every architecture: the segments'
  # bytes in the file. The file itself may be larger, where the segments sit
  # 64 KiB apart for kernels with 64 KiB pages.
  local loaded=0 size
  for size in $(readelf -lW "$binary" | awk '$1 == "LOAD" { print $5 }'); do
    loaded=$((loaded + size))
  done
  ((loaded > 0 && loaded <= 65536)) || fail "the $processor binary loads $loaded bytes, over 64 KiB"
  check_reports "the $processor tar.gz" "$runner" "$work/$name/bin/rectangle"
  echo "tar.gz: $(basename "$tgz"): files, binary on musl ($loaded bytes loaded, file $(stat -c %s "$binary") bytes) and report as expected"
}

if [[ ${1:-} == --installed ]]; then
  # In a build root: each other architecture's .deb of its release
  # installed beside its libc6, and its command run from the PATH under
  # that row's qemu-user, which finds the row's loader where the binary
  # names it.
  while read -r architecture _ emulator _ <&3; do
    [[ $architecture != "$(dpkg --print-architecture)" ]] || continue
    dpkg -i "$(package_name "$architecture" deb)" >/dev/null
    check_reports "the $architecture deb" "$emulator" "$(command -v rectangle)"
    dpkg -r rectangle >/dev/null
    echo "deb: rectangle_${version}_$architecture.deb: installed beside libc6:$architecture, report as expected"
  done 3< <(packaging/architectures.sh "${2:?usage: --installed SUITE}")
  exit 0
fi
if [[ ${1:-} == --lintian ]]; then
  need lintian lintian
  # No tag at any level. The overrides are the hints that come from the
  # machine code, each with its reason, and no others: an override missing
  # from the package lets its tag through, and one that no longer matches is
  # itself a tag (unused-override).
  changes=("$packages"/rectangle_"$version"_*.changes)
  [[ -f ${changes[0]} ]] || fail "no .changes in $packages (packaging/package.sh --linux makes them)"
  verdict=$(lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "${changes[@]}" 2>&1) || fail "lintian: $verdict"
  verdict=$(grep -v 'running with root privileges' <<<"$verdict" || true)
  [[ -z $verdict ]] || fail "lintian $(lintian --print-version): $verdict"
  echo "lintian $(lintian --print-version): no tag at any level in ${changes[*]##*/}"
  exit 0
fi
if [[ ${1:-} == --cross ]]; then
  suites=
  while read -r architecture processor emulator suite <&3; do
    [[ $architecture != "$(dpkg --print-architecture)" ]] || continue
    check_tgz "$architecture-musl" "$processor" "$emulator"
    check_deb "$architecture"
    suites+=" $suite"
  done 3< <(packaging/architectures.sh)
  for suite in $(xargs -n1 <<<"$suites" | sort -u); do
    tests/checks/clean_root.sh run "build-$suite" "tests/checks/packages.sh --installed $suite"
  done
  exit 0
fi
check_deb "$(dpkg --print-architecture)"
check_reports "the $(dpkg --print-architecture) deb" "" "$work/deb/usr/bin/rectangle"
checksums "rectangle_${version}_source.changes" "rectangle_$version.dsc" \
  "rectangle_$version.tar.xz" "rectangle_${version}_source.buildinfo"
echo "source package: rectangle_$version.dsc: its files and checksums"
check_tgz musl x86_64 ""
