#!/usr/bin/env bash
# Builds and runs the benchmarks. Without a display they run in a virtual X
# session, so frames are shown in a real window as the demo's are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXLOR_BUILD_TESTS=OFF \
    -DVEXLOR_BUILD_BENCHMARKS=ON -DCMAKE_REQUIRE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$root/build-release"
run() {
    for b in "$root"/build-release/bench/*/*_bench; do
        echo "== $(basename "$b")"
        "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
    done
    # Start-up against a plain SDL program, a GLFW one on EGL and the floor
    # (Xlib and EGL), then again with the other cores busy.
    echo "== startup_compare"
    "$root/build-release/bench/startup/startup_compare"
    "$root/build-release/bench/startup/startup_compare" --load all --idle 0
    # Frames maximised on a screen of 3840 x 2160, in a virtual session of
    # that size.
    VEXLOR_SCREEN=3840x2160x24 "$root/scripts/with-x.sh" \
        "$root/build-release/bench/startup/startup_compare" --cases "" --idle 0 --maximised 5
}
if [[ -n ${DISPLAY:-} ]]; then
    run "$@"
else
    export -f run
    export root
    "$root/scripts/with-x.sh" bash -c 'run "$@"' _ "$@"
fi
