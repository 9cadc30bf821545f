#!/usr/bin/env bash
# The shared libraries as the README builds them: its commands, as printed,
# run from the top of a copy of the sources with a scratch home folder. The
# stripped install has versioned libraries that export only names of the
# installed headers, its demo starts with no library path set, a viewer
# builds and links against it; the three Debian packages pass lintian, the
# libraries in their own package, the demo with no hardening tag even under
# -I --pedantic.
#   shared.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source/tests/install/readme.sh"

tree=$tmp/vexlor
mkdir -p "$tree" "$tmp/home"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
commands=$(readme_block "$source/README.md" sh 'BUILD_SHARED_LIBS=ON')
[[ -n $commands ]] || fail "no shared build in the README"
(cd "$tree" && env -u LD_LIBRARY_PATH HOME="$tmp/home" bash -euo pipefail -c "$commands") >"$tmp/log" 2>&1 ||
    { tail -n 40 "$tmp/log" >&2; fail "the README's shared build failed"; }
grep -qx 'vexlor 1.1' "$tmp/log" || fail "the installed demo did not answer --version"

prefix=$tmp/home/vexlor
libdir=$prefix/lib/x86_64-linux-gnu
for name in platform framework texture; do
    lib=$libdir/libvexlor_$name.so.1
    [[ -f $lib ]] || fail "no $lib"
    soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [[ $soname == libvexlor_$name.so.1 ]] || fail "libvexlor_$name: SONAME '$soname'"
    [[ $(readlink "$libdir/libvexlor_$name.so") == libvexlor_$name.so.1 ]] || fail "no development link for libvexlor_$name"
    ! readelf -S "$lib" | grep -Eq '\.(symtab|debug_info|comment)\b' || fail "libvexlor_$name is not stripped"
    # Loaded on its own (as by dlopen), each finds the others beside it.
    missing=$(env -u LD_LIBRARY_PATH ldd "$lib" | grep 'not found' || true)
    [[ -z $missing ]] || fail "libvexlor_$name does not find: $missing"
    # Every exported name is one a viewer can read in the installed headers:
    # none of the layer's internals, none of the tests' switches.
    while read -r symbol; do
        name_in_headers=${symbol#vexlor::}
        name_in_headers=${name_in_headers%%[:(<\[ ]*}
        grep -rqw -- "$name_in_headers" "$prefix/include/vexlor" || fail "libvexlor_$name exports $symbol"
    done < <(nm -DC --defined-only "$lib" | sed -E 's/^[0-9a-f]+ [A-Za-z] //' |
             sed -E 's/^(typeinfo name for|typeinfo for|vtable for) //' | grep '^vexlor::')
done
! readelf -S "$prefix/bin/vexlor" | grep '\.comment\b' >/dev/null || fail "the installed demo keeps its compiler notes"

# A viewer of one's own against the shared install finds all three libraries.
mkdir -p "$tmp/app"
readme_block "$source/README.md" cpp 'class TMyViewer' > "$tmp/app/main.cpp"
readme_block "$source/README.md" cmake '^find_package\(Vexlor' > "$tmp/app/CMakeLists.txt"
cmake -S "$tmp/app" -B "$tmp/app/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/app.log" 2>&1 &&
    cmake --build "$tmp/app/build" >>"$tmp/app.log" 2>&1 || { cat "$tmp/app.log" >&2; fail "no viewer against the shared install"; }
missing=$(env -u LD_LIBRARY_PATH ldd "$tmp/app/build/app" | grep 'not found' || true)
[[ -z $missing ]] || fail "the viewer does not find: $missing"

# A viewer installed into a prefix of its own keeps the run path to the
# framework's, with the README's line; one linked with the pkg-config line
# starts with the README's LD_LIBRARY_PATH.
keep_line=$(readme_block "$source/README.md" cmake '^set\(CMAKE_INSTALL_RPATH_USE_LINK_PATH ON\)')
[[ -n $keep_line ]] || fail "no run-path line in the README"
mkdir -p "$tmp/kept"
cp "$tmp/app/main.cpp" "$tmp/kept/"
awk -v line="$keep_line" '/^add_executable/ {print line} {print} END {print "install(TARGETS app)"}' \
    "$tmp/app/CMakeLists.txt" > "$tmp/kept/CMakeLists.txt"
cmake -S "$tmp/kept" -B "$tmp/kept/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/kept.log" 2>&1 &&
    cmake --build "$tmp/kept/build" >>"$tmp/kept.log" 2>&1 &&
    cmake --install "$tmp/kept/build" --prefix "$tmp/viewer-prefix" >>"$tmp/kept.log" 2>&1 ||
    { cat "$tmp/kept.log" >&2; fail "the viewer with the README's run-path line did not build and install"; }
missing=$(env -u LD_LIBRARY_PATH ldd "$tmp/viewer-prefix/bin/app" | grep 'not found' || true)
[[ -z $missing ]] || fail "the installed viewer with the README's run-path line does not find: $missing"
pc_line=$(grep -m 1 '^    g++ .*pkg-config' "$source/README.md" | sed 's/^    //')
run_line=$(readme_block "$source/README.md" sh '^LD_LIBRARY_PATH=')
[[ -n $pc_line && -n $run_line ]] || fail "no pkg-config or LD_LIBRARY_PATH line in the README"
mkdir -p "$tmp/pc"
cp "$tmp/app/main.cpp" "$tmp/pc/viewer.cpp"
(cd "$tmp/pc" && PKG_CONFIG_PATH="$libdir/pkgconfig" bash -euo pipefail -c "$pc_line -o viewer") >"$tmp/pc.log" 2>&1 ||
    { cat "$tmp/pc.log" >&2; fail "the pkg-config line against the shared install"; }
env -u LD_LIBRARY_PATH ldd "$tmp/pc/viewer" | grep -q 'libvexlor_framework.so.1 => not found' ||
    fail "the pkg-config viewer finds the libraries without LD_LIBRARY_PATH: the README's line proves nothing"
set +e
out=$(cd "$tmp/pc" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" timeout 10 bash -c "$run_line" 2>&1)
code=$?
set -e
[[ $code == 1 && $out == *"cannot open a display"* ]] ||
    fail "the README's LD_LIBRARY_PATH line: code $code, '$out'"

# The packages cpack made in the build tree.
cd "$tree/build-shared"
runtime=(libvexlor-framework1_*.deb)
[[ -f ${runtime[0]} ]] || fail "no runtime library package"
contents=$(dpkg-deb -c "${runtime[0]}")
grep -q 'libvexlor_framework\.so\.1 ->' <<<"$contents" || fail "the runtime package lacks the libraries"
! grep -q '\.so -> ' <<<"$contents" || fail "the runtime package holds development links"
contents=$(dpkg-deb -c libvexlor-dev_*.deb)
grep -q 'libvexlor_framework\.so -> ' <<<"$contents" || fail "libvexlor-dev lacks the development links"
for deb in vexlor_*.deb libvexlor-dev_*.deb; do
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libvexlor-framework1 (= ' <<<"$depends" || fail "$deb does not depend on the runtime package"
done
depends=$(dpkg-deb -f vexlor_*.deb Depends)
grep -Eq '(^|, )libgl1(,|$)' <<<"$depends" || fail "the demo package does not depend on libgl1 ($depends)"
for deb in *.deb; do
    report=$(lintian -I --pedantic --tag-display-limit 0 "$deb" 2>/dev/null || true)
    if grep -E '^(E|W):' <<<"$report"; then fail "lintian: $deb"; fi
    if grep -E 'hardening' <<<"$report"; then fail "lintian: $deb not hardened"; fi
done
echo "shared libraries: versioned, exporting their headers' names, installed, packaged lintian-clean"
