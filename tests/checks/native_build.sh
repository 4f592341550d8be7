#!/usr/bin/env bash
# Every row of packaging/architectures.txt builds natively, as Debian's buildds build it: the
# released source package's build dependencies satisfiable, as sbuild resolves them
# (dose-builddebcheck), from its release's archive for that architecture alone (the lists kept
# in the build root), the rows side by side.
# Usage: tests/checks/native_build.sh  (with the packages and the build roots)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
need dose-builddebcheck dose-builddebcheck
dsc=build/packages/rectangle_$version.dsc
[[ -f $dsc ]] || fail "no $dsc: run packaging/package.sh --linux"
sed -e '/^-----BEGIN/,/^$/d' -e '/^-----BEGIN PGP SIGNATURE/,$d' -e 's/^Source:/Package:/' "$dsc" \
  >"$work/Sources"
rows=()
while read -r row _ _ suite; do
  lists=$work/$suite
  image=$(packaging/clean_root.sh path "build-$suite")
  [[ -d $lists ]] || flock -s "$image.lock" cp -r "$image/var/lib/apt/lists" "$lists"
  packages=$(echo "$lists"/*_"$suite"_main_binary-"${row}"_Packages)
  [[ -f $packages ]] || fail "the build root of $suite has no package list for $row"
  dose-builddebcheck --deb-native-arch="$row" --deb-emulate-sbuild -f -e "$packages" \
    "$work/Sources" >"$work/$row.yaml" 2>&1 &
  rows+=("$row $suite $!")
done < <(packaging/architectures.sh)
((${#rows[@]})) || fail "packaging/architectures.sh named no row"
for entry in "${rows[@]}"; do
  read -r row suite pid <<<"$entry"
  if wait "$pid"; then
    echo "$row ($suite): every build dependency satisfiable natively"
  else
    failing "$row ($suite), natively: $(grep -E 'unsat-|conflict' "$work/$row.yaml" | xargs)"
  fi
done
exit "$failed"
