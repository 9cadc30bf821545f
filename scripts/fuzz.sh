#!/usr/bin/env bash
# Builds the fuzz targets (the BMP, JPEG, PNG and WebP readers, LoadTexture,
# event translation) with clang, libFuzzer, ASan and UBSan in their own tree
# (build-fuzz) and runs them side by side, each for SECONDS (default 20):
#   scripts/fuzz.sh [SECONDS]
# With VEXLOR_FUZZ_BUILD set to a tree already configured with clang and
# VEXLOR_SANITIZE (the test command's), the targets are built there instead.
# Seeds are the tests' kinds of fixtures, plus the BMP corpus in shared/ when it
# is there. Findings land in build-fuzz/findings; the grown corpora stay in
# build-fuzz/corpus for the next run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${VEXLOR_FUZZ_BUILD:-$root/build-fuzz}

if [ -z "${VEXLOR_FUZZ_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEXLOR_SANITIZE=ON \
    -DVEXLOR_BUILD_TESTS=OFF -DVEXLOR_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_bmp fuzz_jpeg fuzz_png fuzz_webp fuzz_load_texture fuzz_sdl_events texture_fuzz_seeds

seeds=$build/seeds
rm -rf "$seeds"
"$build/fuzz/texture_fuzz_seeds" "$seeds"
suite=$root/../shared/bmpsuite
if [ -d "$suite" ]; then
  for f in "$suite"/[gqb]/*.bmp; do
    name=$(basename "$(dirname "$f")")_$(basename "$f")
    cp "$f" "$seeds/bmp/$name"
    { printf '\0'; cat "$f"; } >"$seeds/load_texture/$name"
  done
fi

mkdir -p "$build/findings"
status=0
mkdir -p "$seeds/sdl_events"
# The targets run side by side, each with its own log, shown once all are done.
pids=()
targets=(bmp jpeg png webp load_texture sdl_events)
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$build/findings/${target}-" -print_final_stats=1 \
    "$build/corpus/$target" "$seeds/$target" >"$build/findings/$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "== fuzz_${targets[$i]} for ${seconds}s"
  cat "$build/findings/${targets[$i]}.log"
done
exit $status
