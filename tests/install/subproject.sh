#!/usr/bin/env bash
# The framework inside another CMake project, the two ways the README shows:
# a copy of the source tree taken in with add_subdirectory, and a tree
# elsewhere on disk with FetchContent. Each parent project and its build
# commands are the README's, as printed, building the README's example. The
# parent configures without GoogleTest or Google Benchmark, builds its viewer
# and no program (nor docs target) of the framework's own, and installs
# nothing of it.
#   subproject.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source/tests/install/readme.sh"

readme=$source/README.md
commands=$(readme_block "$readme" sh '^cmake -S app ')
[[ -n $commands ]] || fail "no build commands for app in the README"

# parent NAME PATTERN LINK: the README's CMake project with a line matching
# PATTERN, in NAME/app, with the framework's sources at NAME/LINK; built by
# the README's commands from NAME.
parent() {
    local name=$1 pattern=$2 link=$3 dir=$tmp/$1
    mkdir -p "$dir/app"
    readme_block "$readme" cpp 'class TMyViewer' > "$dir/app/main.cpp"
    readme_block "$readme" cmake "$pattern" > "$dir/app/CMakeLists.txt"
    [[ -s $dir/app/main.cpp && -s $dir/app/CMakeLists.txt ]] || fail "$name: no example or no project in the README"
    ln -s "$source" "$dir/$link"
    (cd "$dir" && bash -euo pipefail -c "$commands") >"$dir/log" 2>&1 ||
        { tail -n 40 "$dir/log" >&2; fail "$name: the README's project did not build"; }
    local build=$dir/app/build
    [[ -x $build/app ]] || fail "$name: no app built"
    ! grep -Eq '^(GTest|benchmark)_DIR:' "$build/CMakeCache.txt" ||
        fail "$name: the framework looked for GoogleTest or Google Benchmark"
    # The parent may have a docs target of its own.
    ! ninja -C "$build" -t targets all | grep '^docs:' >/dev/null || fail "$name: the framework made a docs target in the parent"
    local programs
    programs=$(find "$build" -type f -perm -u+x ! -name app ! -name '*.so*' ! -path '*/CMakeFiles/*')
    [[ -z $programs ]] || fail "$name: programs of the framework's own were built: $programs"
    ! grep -q '^# CPack' "$build/CPackConfig.cmake" 2>/dev/null || fail "$name: the framework set up CPack for the parent"
    cmake --install "$build" --prefix "$dir/prefix" >"$dir/install.log" 2>&1 ||
        { cat "$dir/install.log" >&2; fail "$name: the parent's install failed"; }
    [[ ! -e $dir/prefix ]] || fail "$name: the parent's install holds the framework's files: $(cd "$dir/prefix" && find . -type f | head)"
    echo "$name: the README's project built its viewer alone"
}

parent add_subdirectory '^add_subdirectory\(vexlor\)' app/vexlor
parent fetchcontent '^FetchContent_Declare\(vexlor ' vexlor
