#!/usr/bin/env bash
# The README's run command on a machine set up only to run the demo, where
# GoogleTest, GMock, Google Benchmark and Doxygen are missing. They stay
# installed here (other builds use them), so a copy of the sources is given a
# build tree that is told they are not there (CMAKE_DISABLE_FIND_PACKAGE_*),
# which the run command then configures as it always does. It must build the
# demo and nothing of the tests, benchmarks or reference, say so in one line,
# and show the cube (in a virtual X session, as without a display).
#   plain_machine.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$tmp/vexlor
mkdir -p "$tree/build"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
cat > "$tree/build/CMakeCache.txt" <<'CACHE'
CMAKE_DISABLE_FIND_PACKAGE_GTest:BOOL=ON
CMAKE_DISABLE_FIND_PACKAGE_benchmark:BOOL=ON
CMAKE_DISABLE_FIND_PACKAGE_Doxygen:BOOL=ON
CACHE

# The README's first command, from the top of the tree.
command=$(grep -m 1 -E '^    scripts/run-demo\.sh$' "$source/README.md" | sed 's/^    //')
[[ -n $command ]] || fail "no run command in the README"
(cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY VEXLOR_SHOW_SECONDS=3 bash -c "$command") \
    >"$tmp/out" 2>"$tmp/err" || { cat "$tmp/out" "$tmp/err" >&2; fail "the run command failed"; }

notes=$(grep -c '^Vexlor: ' "$tmp/err" || true)
[[ $notes -eq 1 ]] || { cat "$tmp/err" >&2; fail "$notes notes about what is left out, not one"; }
grep -q 'no tests.*no benchmarks.*no docs target' "$tmp/err" ||
    { cat "$tmp/err" >&2; fail "the note does not name the tests, benchmarks and reference"; }
# Nothing of the build asks for the test libraries, whichever target is built.
! grep -Eq 'gtest|gmock|benchmark' "$tree/build/build.ninja" || fail "the build still refers to the test libraries"
targets=$(ninja -C "$tree/build" -t targets all | grep -E '(_tests|_bench|_probe):|^docs:' || true)
[[ -z $targets ]] || fail "test or benchmark programs in the build: $targets"

# The cube in the middle of the window: the screenshot's middle is not the
# black background.
shot=$tree/build/screenshot.png
[[ -s $shot ]] || fail "no screenshot"
mean=$(convert "$shot" -gravity center -crop 200x200+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN {exit !(m > 0.2)}' || fail "no cube in the middle of the screenshot (mean brightness $mean)"
echo "the run command built the demo alone and showed the cube"
