# shellcheck shell=bash
# shellcheck disable=SC2034 # its variables are the scripts' that source it
# How every check script begins (source it first): strict mode, the source
# tree as the current folder, a scratch folder $work that goes at exit, and
# what the checks share. A script with more to clean up sets its own trap
# and removes $work there too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check_name=${0##*/}
# Ends the check, with the reason.
fail() {
  echo "${check_name%.sh}: $*" >&2
  exit 1
}
# A fault that lets the check go on to the rest: it ends with exit "$failed".
failed=0
failing() {
  echo "FAILED: $*" >&2
  failed=1
}
# The version, whose one home is the newest entry of debian/changelog (read
# without dpkg-dev, which a clean root lacks), and the one after it.
version=$(sed -n '1s/^rectangle (\([^)]*\)).*/\1/p' debian/changelog)
next=$(awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' <<<"$version")
# The .tar.gz of a row of packaging/architectures.txt, by default this machine's.
tarball() {
  local row=${1:-$(dpkg --print-architecture)}
  row=$(packaging/architectures.sh | awk -v row="$row" '$1 == row { print $2 }')
  echo "build/packages/rectangle-$version-Linux-$row.tar.gz"
}
# A tool the check runs, and the Debian package that has it.
need() { command -v "$1" >/dev/null || fail "needs $1 (apt-get install $2)"; }
# The Debian suite of a role (oldest, newest): packaging/suites.txt.
suite() {
  awk -v role="$1" '$1 == role { print $2; found = 1 } END { exit !found }' packaging/suites.txt
}
