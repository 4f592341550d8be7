#!/usr/bin/env bash
# A preset built on a bare Debian 12 with only its line of packaging/debian-packages.txt (the
# clean root bare-PRESET, without what they recommend), from the committed tree: the list is all
# a new user needs. --readme SUITE follows README on a bare root of that suite: its packages
# line, a release's source package unpacked by its line, its test command (warnings made errors,
# as .ci/run does, and a test's missing program an error).
# Usage: tests/checks/bare_build.sh PRESET | --readme SUITE  (as root)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
preset=${1:?usage: tests/checks/bare_build.sh PRESET | --readme SUITE}
if [[ $preset == --readme ]]; then
  release=${2:?usage: tests/checks/bare_build.sh --readme SUITE}
  install=$(tests/checks/readme_block.sh build-packages)
  build=$(tests/checks/readme_block.sh build-and-test)
  [[ $install == *"apt-get install "* ]] || fail "README's packages line is not an apt-get install"
  unpack=$(tests/checks/readme_block.sh unpack-source)
  mkdir -p build/checks
  source="build/packages/rectangle_$version.dsc build/packages/rectangle_$version.tar.xz"
  script=build/checks/readme-build-$release.sh
  printf '%s\n' 'cmake --preset release -DRECTANGLE_WARNINGS_AS_ERRORS=ON \
    -DRECTANGLE_ALL_TESTS=ON >/dev/null' "$build" \
    >"$script"
  echo "README on $release: $install"
  # README's lines as a user types them, apt's question answered yes; the
  # build's lines stop at the first that fails.
  packaging/clean_root.sh run "bare-$release" \
    "echo 'APT::Get::Assume-Yes \"true\";' >/etc/apt/apt.conf.d/90yes &&
    export DEBIAN_FRONTEND=noninteractive && { $install; } >/dev/null &&
    script=\$PWD/$script &&
    download=\$(mktemp -d) && cp $source \$download && cd \$download && $unpack &&
    { bash -e \$script >build.log 2>&1 || { tail -50 build.log; exit 1; }; } &&
    tail -4 build.log"
  exit
fi
packages=$(packaging/package_list.sh "$preset")
# shellcheck disable=SC2086 # one word a package
packaging/clean_root.sh image "bare-$preset" $packages
mkdir -p build/checks
source=build/checks/bare-build-source.tar
git archive --format=tar -o "$source" HEAD
packaging/clean_root.sh run "bare-$preset" "project=\$(mktemp -d) && cd \$project &&
  tar -xf $PWD/$source && { { cmake --preset $preset && cmake --build --preset $preset
  } >build.log 2>&1 || { tail -n 50 build.log; exit 1; }; } &&
  ls -l build/$preset/rectangle* | grep -v '\.[0-9]$'"
