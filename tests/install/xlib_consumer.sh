#!/usr/bin/env bash
# A viewer that uses Xlib and GLX itself, besides the installed framework,
# with the window system's headers included before and after the framework's.
# Built through find_package(Vexlor) with no C++ standard asked for.
#   xlib_consumer.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" --component development >/dev/null
mkdir -p "$tmp/src"
cp "$source"/tests/install/viewer/Xlib*.{cpp,h} "$tmp/src/"
cat > "$tmp/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(XlibConsumer LANGUAGES CXX)
find_package(Vexlor 1.1 REQUIRED COMPONENTS framework texture)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS GLX)
foreach(order First Last)
  add_executable(xlib_${order} Xlib${order}.cpp)
  target_link_libraries(xlib_${order} PRIVATE Vexlor::framework Vexlor::texture X11::X11 OpenGL::GLX)
endforeach()
CMAKE
if ! cmake -S "$tmp/src" -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" >"$tmp/log" 2>&1 ||
   ! cmake --build "$tmp/build" -- -k 0 >>"$tmp/log" 2>&1; then
    tail -n 40 "$tmp/log" >&2
    echo "FAIL: a viewer with Xlib and GLX did not build" >&2
    exit 1
fi
echo "viewers with Xlib and GLX, before and after the framework, built"
