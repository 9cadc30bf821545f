#!/usr/bin/env bash
# Builds everything and runs every test: unit and in-process OpenGL tests on
# SDL's offscreen driver, end-to-end tests in a virtual X session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
cd "$root/build"
ctest --output-on-failure -j "$jobs" --timeout 300
