#!/usr/bin/env bash
# Builds and runs the benchmarks (offscreen when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXLOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-release"
for b in "$root"/build-release/bench/*/*_bench; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
