#!/usr/bin/env bash
# diffoscope, as .ci/run installs it (without the hundreds of packages it
# recommends), still explains a difference in every kind of artifact we
# make: a change planted in a copy of each (the report's label in a binary,
# or a message of the .msi) is shown by what reads that kind, down to the
# changed bytes of the binary inside an archive, not only as "the files
# differ". Needs the native and Windows packages (tools/package.sh, and
# --windows) and the s390x musl build: a foreign, big-endian ELF file.
set -euo pipefail
cd "$(dirname "$0")/.."
# made_by: the package a preset made, by the name CPack gave it.
# shellcheck source=tools/made_by.sh
source tools/made_by.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

plant() { sed 's/pinta-ala/pinta-alX/g' "$1" >"$2"; }  # same length, bytes kept
plant_in_place() { plant "$1" "$work/planted" && cat "$work/planted" >"$1"; }
# explained NAME ORIGINAL CHANGED EXPECTED...: each expected text is in
# diffoscope's explanation.
explained() {
  local name=$1 original=$2 changed=$3 expected missing=0
  shift 3
  cmp -s "$original" "$changed" && { echo "$name: nothing was planted"; failed=1; return; }
  diffoscope --text "$work/$name.txt" "$original" "$changed" >/dev/null 2>"$work/$name.err" || true
  for expected; do
    grep -qF -- "$expected" "$work/$name.txt" || { echo "$name: NOT explained, no '$expected'"; missing=1; }
  done
  if ((missing)); then
    head -40 "$work/$name.txt" "$work/$name.err"
    failed=1
  else
    echo "$name: explained ($(wc -l <"$work/$name.txt") lines)"
  fi
}
elf=("readelf --wide --decompress --hex-dump=.rodata" "pinta-alX")

# ELF: this machine's, and another processor's, of the other byte order.
for binary in build/musl/rectangle build/s390x-musl/rectangle; do
  name=elf-$(basename "$(dirname "$binary")")
  plant "$binary" "$work/$name"
  explained "$name" "$binary" "$work/$name" "${elf[@]}"
done
# PE: the .exe, disassembled.
plant build/windows/rectangle.exe "$work/changed.exe"
explained pe build/windows/rectangle.exe "$work/changed.exe" objdump .rdata

# The .tar.gz, its binary changed and packed again.
tarball=$PWD/$(made_by musl .tar.gz)
mkdir "$work/tar"
tar -xzf "$tarball" -C "$work/tar"
folder=$(basename "$tarball" .tar.gz)
plant_in_place "$work/tar/$folder/bin/rectangle"
tar -czf "$work/changed.tar.gz" -C "$work/tar" "$folder"
explained tar.gz "$tarball" "$work/changed.tar.gz" "$folder/bin/rectangle" "${elf[@]}"

# The .deb, likewise.
deb=$PWD/$(made_by release .deb)
dpkg-deb -R "$deb" "$work/deb"
plant_in_place "$work/deb/usr/bin/rectangle"
# Its md5sums too, as a real difference would have them: diffoscope skips
# a member whose sums agree.
(cd "$work/deb" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
dpkg-deb --root-owner-group -Zgzip -b "$work/deb" "$work/changed.deb" >/dev/null
explained deb "$deb" "$work/changed.deb" "./usr/bin/rectangle" "${elf[@]}"

# The .zip: its .exe changed, the rest copied as it is.
zip=$PWD/$(made_by windows .zip)
python3 - "$zip" "$work/changed.zip" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as old, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as new:
    for item in old.infolist():
        data = old.read(item)
        if item.filename.endswith("rectangle.exe"):
            data = data.replace(b"pinta-ala", b"pinta-alX")
        new.writestr(item, data)
PYTHON
explained zip "$zip" "$work/changed.zip" rectangle.exe objdump

# The .msi, which diffoscope has no reader for: its bytes, as xxd shows them.
msi=$PWD/$(made_by windows .msi)
sed 's/is already installed/is already Xnstalled/' "$msi" >"$work/changed.msi"
explained msi "$msi" "$work/changed.msi" "is already Xnsta"
exit "$failed"
