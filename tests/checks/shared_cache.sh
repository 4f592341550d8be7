#!/usr/bin/env bash
# Runs side by side share one cache (CI and a release on one machine): a maker of a new image
# stopped part way leaves no image to run; two makers started at once make it once, the second
# keeping the first's; a run started beside them waits and runs the image made. In a cache of its
# own, bare-SUITE's downloads lent to it.
# Usage: tests/checks/shared_cache.sh SUITE  (as root, with bare-SUITE)
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"
[[ $(id -u) == 0 ]] || fail "needs root"
suite=${1:?usage: tests/checks/shared_cache.sh SUITE}
lent=${RECTANGLE_CACHE:-$PWD/build/cache}/clean-root-apt/bare-$suite
export RECTANGLE_CACHE=$work/cache
store=$RECTANGLE_CACHE/clean-root
mkdir -p "$RECTANGLE_CACHE/clean-root-apt/shared"
cp -l "$lent"/*.deb "$RECTANGLE_CACHE/clean-root-apt/shared/" 2>/dev/null ||
  cp "$lent"/*.deb "$RECTANGLE_CACHE/clean-root-apt/shared/"
maker() { packaging/clean_root.sh image shared --suite "$suite" >"$work/$1.out" 2>&1; }

# A maker stopped as a run is stopped, once its root is half made.
setsid bash -c "$(declare -f maker); work='$work' suite='$suite' maker killed" &
killed=$!
until grep -q '^I: installing essential packages' "$store/shared.log" 2>/dev/null; do
  kill -0 "$killed" 2>/dev/null ||
    fail "the maker ended before it could be stopped: $(<"$work/killed.out")"
  sleep 0.1
done
kill -TERM -- "-$killed"
wait "$killed" && fail "the stopped maker exited 0"
while kill -0 -- "-$killed" 2>/dev/null; do sleep 0.1; done # mmdebstrap's own clean-up
! grep -q " $store/shared.part" /proc/mounts || fail "the stopped maker left mounts"
if packaging/clean_root.sh run shared true 2>"$work/run.err"; then
  fail "a stopped maker's image ran"
fi
echo "a maker stopped part way: $(tail -1 "$work/run.err")"

rm -f "$store/shared.log"
maker first &
first=$!
maker second &
second=$!
until grep -q '^I: ' "$store/shared.log" 2>/dev/null; do
  kill -0 "$first" 2>/dev/null || kill -0 "$second" 2>/dev/null ||
    fail "the makers ended before a run could start beside them: $(cat "$work"/{first,second}.out)"
  sleep 0.1
done
packaging/clean_root.sh run shared 'test -x /usr/bin/apt-get' >"$work/run.out" 2>&1 &
run=$!
wait "$first" || fail "the first maker: $(<"$work/first.out")"
wait "$second" || fail "the second maker: $(<"$work/second.out")"
said=$(cat "$work/first.out" "$work/second.out")
[[ $(grep -c ': making a Debian root' <<<"$said") == 1 && $(grep -c ': kept' <<<"$said") == 1 ]] ||
  fail "two makers at once did not make the image once: $said"
wait "$run" || fail "a run beside the makers: $(<"$work/run.out")"
echo "two makers at once: one made the image, the other kept it; a run beside them waited, ran it"
