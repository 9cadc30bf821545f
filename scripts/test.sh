#!/usr/bin/env bash
# Builds everything and runs every test:
# 1. unit tests and in-process OpenGL tests (SDL's offscreen driver) and the
#    end-to-end tests in a virtual X session, in build/;
# 2. the unit and in-process tests and the end-to-end exit cases again, built
#    with clang's address and undefined-behaviour sanitizers, in
#    build-sanitize/: any report fails;
# 3. a short run of each fuzz target from that tree (scripts/fuzz.sh runs
#    longer ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)

# The tests and the benchmarks are asked for outright: a configure that would
# leave them out for want of GoogleTest or Google Benchmark fails instead.
require_tests=(-DVEXLOR_BUILD_TESTS=ON -DCMAKE_REQUIRE_FIND_PACKAGE_GTest=ON)
require_benchmarks=(-DVEXLOR_BUILD_BENCHMARKS=ON -DCMAKE_REQUIRE_FIND_PACKAGE_benchmark=ON)
# So is the reference, whose test needs Doxygen.
require_docs=(-DVEXLOR_BUILD_DOCS=ON -DCMAKE_REQUIRE_FIND_PACKAGE_Doxygen=ON)

echo "== build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${require_tests[@]}" "${require_benchmarks[@]}" "${require_docs[@]}" >/dev/null
cmake --build "$root/build" -j "$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 300) | tee -a "$summary"

echo "== sanitizers"
# This build is also the one whose warnings are errors: clang's, as GCC's build
# above has none either.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVEXLOR_SANITIZE=ON -DVEXLOR_WERROR=ON "${require_tests[@]}" -DVEXLOR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
(
    cd "$root/build-sanitize"
    export LD_PRELOAD=$PWD/tests/libkeep_modules.so
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --output-on-failure -j "$jobs" --timeout 300 -E '^install_'
) | tee -a "$summary"

echo "== fuzzing, ${VEXLOR_FUZZ_SECONDS:=10} s a target"
VEXLOR_FUZZ_BUILD=$root/build-sanitize "$root/scripts/fuzz.sh" "$VEXLOR_FUZZ_SECONDS"

# One closing line for both test runs.
total=$(awk '/tests passed, 0 tests failed out of/ {n += $NF} END {print n + 0}' "$summary")
echo "tests: $total passed, 0 failed"
