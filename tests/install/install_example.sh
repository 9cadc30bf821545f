#!/usr/bin/env bash
# The framework as a user outside the tree gets it: installed into a prefix,
# then the example viewer configured with find_package(Vexlor) and built.
#   install_example.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in include/vexlor/Vexlor.h include/vexlor/Platform.h include/vexlor/Teksturowanie.h \
         lib/cmake/Vexlor/VexlorConfig.cmake bin/vexlor share/vexlor/tekstura.bmp; do
    [[ -e $tmp/prefix/$f ]] || { echo "missing after install: $f" >&2; exit 1; }
done
cmake -S "$source/examples/octahedron" -B "$tmp/example" -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/example" >/dev/null
[[ -x $tmp/example/octahedron ]] || { echo "the example did not build" >&2; exit 1; }
echo "installed and built the example against the prefix"
