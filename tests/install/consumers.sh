#!/usr/bin/env bash
# The framework as a user outside the tree gets it: installed into a prefix,
# then viewers built against it the ways the README names, none of them
# asking for a C++ standard of its own:
# - find_package(Vexlor) with each accepted version and component request,
#   and the requests the package must refuse;
# - pkg-config with g++ -std=c++17;
# - the README's example with its find_package project, build commands and
#   pkg-config line, taken from README.md itself, and examples/;
# - every C++ and CMake block of the pages in docs/;
# - every installed header compiled on its own as C++17.
#   consumers.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

# An install only copies what the build made: beside its own list of
# installed files it writes nothing into the build tree, so installs into
# other prefixes may run at the same time.
touch "$tmp/before-install"
cmake --install "$build" --prefix "$prefix" >/dev/null
written=$(find "$build" -maxdepth 1 -type f -newer "$tmp/before-install" ! -name 'install_manifest*.txt')
[[ -z $written ]] || fail "the install wrote into the build tree: $written"
libdir=$(cd "$prefix" && ls -d lib/*/cmake/Vexlor | sed 's|/cmake/Vexlor$||')
[[ $libdir == lib/x86_64-linux-gnu || $libdir == lib/$(gcc -print-multiarch) ]] ||
    fail "libraries in $libdir, not the multiarch directory"
for f in include/vexlor/Vexlor.h include/vexlor/Teksturowanie.h \
         "$libdir"/libvexlor_framework.a "$libdir"/libvexlor_texture.a "$libdir"/libvexlor_platform.a \
         "$libdir"/cmake/Vexlor/VexlorConfig.cmake "$libdir"/pkgconfig/vexlor.pc \
         bin/vexlor bin/vexlor-demo share/vexlor/tekstura.bmp share/man/man1/vexlor.1.gz \
         share/applications/vexlor.desktop share/doc/vexlor/copyright \
         share/metainfo/invalid.vexlor.vexlor.metainfo.xml share/icons/hicolor/scalable/apps/vexlor.svg \
         share/doc/libvexlor-dev/html/index.html share/doc/libvexlor-dev/examples/octahedron/CMakeLists.txt; do
    [[ -e $prefix/$f ]] || fail "missing after install: $f"
done
for size in 16 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x$size/apps/vexlor.png
    [[ $(identify -format '%wx%h' "$prefix/$icon" 2>/dev/null) == "${size}x$size" ]] ||
        fail "the icon $icon is not a ${size} by $size PNG"
done
# What software centres and menus read: clean for their validators.
appstreamcli validate --no-net "$prefix/share/metainfo/invalid.vexlor.vexlor.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }
if grep -E '^(E|W):' "$tmp/appstream.log"; then fail "appstreamcli validate warns"; fi
desktop-file-validate "$prefix/share/applications/vexlor.desktop" >"$tmp/desktop.log" 2>&1 ||
    { cat "$tmp/desktop.log" >&2; fail "desktop-file-validate"; }
[[ ! -s $tmp/desktop.log ]] || { cat "$tmp/desktop.log" >&2; fail "desktop-file-validate has hints"; }
grep -q 'TVexlor' "$prefix/share/doc/libvexlor-dev/html/index.html" ||
    fail "the installed reference's index.html does not name TVexlor"
# Switches and helpers for the tests stay in the tree.
found=$(cd "$prefix" && find . -iname '*test*')
[[ -z $found ]] || fail "installed files named after tests: $found"

# A consumer project: the viewer built by a CMakeLists.txt whose package
# request is $1; further arguments go to its configure step.
consumer() {
    local dir=$1 request=$2
    shift 2
    mkdir -p "$dir"
    cp "$source/tests/install/viewer/Viewer.cpp" "$dir/"
    cat > "$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(Consumer LANGUAGES CXX)
$request
add_executable(viewer Viewer.cpp)
target_link_libraries(viewer PRIVATE Vexlor::framework Vexlor::texture)
CMAKE
    cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$dir/log" 2>&1
}

# Requests the installed 1.1 satisfies; the one asking for strict C++14 shows
# the targets themselves raise the standard to what their headers need.
n=0
while IFS='|' read -r request args; do
    dir=$tmp/accept$((n++))
    # shellcheck disable=SC2086
    consumer "$dir" "$request" $args || { cat "$dir/log" >&2; fail "refused: $request"; }
    cmake --build "$dir/build" >>"$dir/log" 2>&1 || { cat "$dir/log" >&2; fail "did not build: $request $args"; }
    [[ -x $dir/build/viewer ]] || fail "no viewer from: $request"
done <<'CASES'
find_package(Vexlor REQUIRED)|
find_package(Vexlor 1.0 REQUIRED)|
find_package(Vexlor 1.1 REQUIRED COMPONENTS framework texture)|
find_package(Vexlor 1.1 REQUIRED COMPONENTS texture)|
find_package(Vexlor REQUIRED)|-DCMAKE_CXX_STANDARD=14 -DCMAKE_CXX_EXTENSIONS=OFF
CASES

# Requests it must refuse at configure time.
n=0
while IFS='|' read -r request why; do
    dir=$tmp/refuse$((n++))
    if consumer "$dir" "$request"; then fail "accepted: $request ($why)"; fi
    grep -q "Vexlor" "$dir/log" || { cat "$dir/log" >&2; fail "refused without naming the package: $request"; }
done <<'CASES'
find_package(Vexlor 2.0 REQUIRED)|another major version
find_package(Vexlor 1.2 REQUIRED)|newer than installed
find_package(Vexlor 1.1 REQUIRED COMPONENTS framework gui)|no such component
CASES

# pkg-config, as a Makefile would use it.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
flags=$(pkg-config --cflags --libs vexlor) || fail "pkg-config does not know vexlor"
[[ $(pkg-config --modversion vexlor) == 1.1 ]] || fail "pkg-config version $(pkg-config --modversion vexlor)"
# shellcheck disable=SC2086
g++ -std=c++17 -o "$tmp/pc-viewer" "$source/tests/install/viewer/Viewer.cpp" $flags ||
    fail "the viewer did not build with pkg-config and -std=c++17"

# Without a display the viewer is told so and carries on; a tool that only
# loads a picture that is not there hears of it on standard error at once,
# instead of waiting on a box nobody can see: the line that says why, then
# the box's text.
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$tmp/pc-viewer" 2>&1)
code=$?
[[ $code == 3 && $out == "carried on: cannot open a display"* ]] ||
    fail "without a display Initialize did not report and carry on (code $code: $out)"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$tmp/pc-viewer" --load-only "$tmp/missing.bmp" 2>&1 >/dev/null)
code=$?
set -e
[[ $code == 4 && $err == "pc-viewer: $tmp/missing.bmp: cannot open the file"$'\n'"pc-viewer: Brak pliku tekstury $tmp/missing.bmp" ]] ||
    fail "a missing picture without a display: code $code, '$err'"

# The libraries carry no switch for tests.
if nm -C "$prefix/$libdir"/libvexlor_*.a 2>/dev/null | grep -E ' [TtDdBb] .*(platform_testing|Force|SetClock|ResetApplication)'; then
    fail "test switches in the installed libraries"
fi

# Each header a viewer may include stands on its own.
for header in "$prefix"/include/vexlor/*.h; do
    # shellcheck disable=SC2046
    echo "#include <vexlor/$(basename "$header")>" |
        g++ -std=c++17 -fsyntax-only -x c++ - $(pkg-config --cflags vexlor) ||
        fail "$(basename "$header") does not compile on its own as C++17"
done

# The README's example, its find_package project and the commands that build
# it, as printed; the prefix is found through the environment, as the README
# says to pass it when it is not a standard one. Then its pkg-config line.
source "$source/tests/install/readme.sh"
readme=$tmp/readme
mkdir -p "$readme/app"
readme_block "$source/README.md" cpp 'class TMyViewer' > "$readme/app/main.cpp"
[[ -s $readme/app/main.cpp ]] || fail "no C++ example in the README"
readme_block "$source/README.md" cmake '^find_package\(Vexlor' > "$readme/app/CMakeLists.txt"
[[ -s $readme/app/CMakeLists.txt ]] || fail "no find_package project in the README"
commands=$(readme_block "$source/README.md" sh '^cmake -S app ')
[[ -n $commands ]] || fail "no build commands for app in the README"
(cd "$readme" && CMAKE_PREFIX_PATH=$prefix bash -euo pipefail -c "$commands") >"$readme/log" 2>&1 ||
    { cat "$readme/log" >&2; fail "the README's find_package example did not build"; }
[[ -x $readme/app/build/app ]] || fail "the README's commands built no app"
pc_line=$(grep -m 1 '^    g++ .*pkg-config' "$source/README.md" | sed 's/^    //')
[[ -n $pc_line ]] || fail "no pkg-config command in the README"
cp "$readme/app/main.cpp" "$readme/viewer.cpp"
(cd "$readme" && bash -euo pipefail -c "$pc_line") >"$readme/pc.log" 2>&1 ||
    { cat "$readme/pc.log" >&2; fail "the README's pkg-config command did not build: $pc_line"; }

# The pages of docs/, as printed: every C++ block compiles against the
# installed package, without a warning (one with a main is linked into a
# program, which without a display says so and ends with 1), and every CMake
# block builds with the page's files beside it: the C++ blocks whose first
# line names them ("// viewer.cpp: ...").
for page in "$source"/docs/*.md; do
    name=$(basename "$page" .md)
    dir=$tmp/docs/$name
    md_blocks "$page" "$dir/blocks"
    mkdir -p "$dir/cpp" "$dir/named"
    {
        echo 'cmake_minimum_required(VERSION 3.21)'
        echo 'project(DocsBlocks LANGUAGES CXX)'
        echo 'find_package(Vexlor 1.1 REQUIRED)'
    } > "$dir/cpp/CMakeLists.txt"
    programs=()
    for block in "$dir"/blocks/*; do
        [[ -e $block ]] || continue
        base=$(basename "$block")
        case $base in
        *.cpp)
            target=block_${base%.cpp}
            cp "$block" "$dir/cpp/$base"
            if grep -q '^int main(' "$block"; then
                echo "add_executable($target $base)" >> "$dir/cpp/CMakeLists.txt"
                programs+=("$target")
            else
                echo "add_library($target OBJECT $base)" >> "$dir/cpp/CMakeLists.txt"
            fi
            echo "target_link_libraries($target PRIVATE Vexlor::framework Vexlor::texture)" >> "$dir/cpp/CMakeLists.txt"
            echo "target_compile_options($target PRIVATE -Wall -Wextra -Werror)" >> "$dir/cpp/CMakeLists.txt"
            file=$(sed -nE '1s#^// ([A-Za-z0-9_]+\.(cpp|h)): .*#\1#p' "$block")
            [[ -z $file ]] || cp "$block" "$dir/named/$file"
            ;;
        *.cmake) ;;
        *) fail "docs/$name.md has a block that no test builds (${base#*.}): give it the kind cpp or cmake" ;;
        esac
    done
    if ls "$dir"/cpp/*.cpp >/dev/null 2>&1; then
        { cmake -S "$dir/cpp" -B "$dir/cpp/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" &&
            cmake --build "$dir/cpp/build"; } >"$dir/cpp.log" 2>&1 ||
            { cat "$dir/cpp.log" >&2; fail "a C++ block of docs/$name.md did not build"; }
    fi
    for program in "${programs[@]}"; do
        set +e
        err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$dir/cpp/build/$program" 2>&1 >/dev/null)
        code=$?
        set -e
        [[ $code == 1 && $err == *"cannot open a display"* ]] ||
            fail "the program of docs/$name.md ($program) without a display: code $code, '$err'"
        # A program that saves a frame is run as its page says a CI job runs
        # it: on the offscreen driver, leaving the PNG.
        if grep -q 'SaveFrame' "$dir/blocks/${program#block_}.cpp"; then
            rm -f "$dir/frame.png"
            set +e
            err=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
                timeout 20 "$dir/cpp/build/$program" frame.png 2>&1 >/dev/null)
            code=$?
            set -e
            [[ $code == 0 && -s $dir/frame.png && -z $err ]] ||
                fail "the program of docs/$name.md ($program) on the offscreen driver: code $code, '$err'"
            [[ $(head -c 8 "$dir/frame.png" | od -An -c | tr -d ' ') == '211PNG\r\n032\n' ]] ||
                fail "the program of docs/$name.md ($program) wrote no PNG"
        fi
    done
    for block in "$dir"/blocks/*.cmake; do
        [[ -e $block ]] || continue
        project=$dir/cmake-$(basename "$block" .cmake)
        mkdir -p "$project"
        cp "$block" "$project/CMakeLists.txt"
        cp "$dir"/named/* "$project/" 2>/dev/null || true
        { cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" &&
            cmake --build "$project/build"; } >"$project.log" 2>&1 ||
            { cat "$project.log" >&2; fail "a CMake block of docs/$name.md did not build"; }
    done
done

# The example as the development package installs it, built where it lies
# (a copy: the prefix stays as installed), against the installed package.
cp -r "$prefix/share/doc/libvexlor-dev/examples/octahedron" "$tmp/installed-example"
cmake -S "$tmp/installed-example" -B "$tmp/installed-example/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    >"$tmp/installed-example.log" 2>&1 &&
    cmake --build "$tmp/installed-example/build" >>"$tmp/installed-example.log" 2>&1 ||
    { cat "$tmp/installed-example.log" >&2; fail "the installed example did not build"; }
[[ -x $tmp/installed-example/build/octahedron ]] || fail "no octahedron from the installed example"

# The example in the tree, from its own CMakeLists.txt.
cmake -S "$source/examples/octahedron" -B "$tmp/octahedron" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/octahedron.log" 2>&1 &&
    cmake --build "$tmp/octahedron" >>"$tmp/octahedron.log" 2>&1 || { cat "$tmp/octahedron.log" >&2; fail "examples/octahedron did not build"; }

echo "installed; viewers built through find_package, pkg-config, the README's example and docs/"
