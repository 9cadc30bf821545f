#!/usr/bin/env bash
# The Debian packages as a user gets them, in two rounds: those of the build
# tree (static libraries: vexlor and libvexlor-dev), then those of a shared
# build of the sources (with libvexlor-framework1, the shared libraries).
# Each round builds them with CPack, checks them with lintian (no error, no
# warning; the demo's program with no hardening tag even under -I --pedantic),
# installs them with apt-get like any local package, builds the example viewer
# against the installed development package, starts the demo from the
# installed launcher in a virtual X session and closes it with Esc, and purges
# them, leaving none of their files behind. Needs root (skipped otherwise).
#   deb_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
packages=(vexlor libvexlor-dev libvexlor-framework1)
if [[ $(id -u) -ne 0 ]]; then
    echo "not root: the packages are not installed here"
    exit 0
fi
for p in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        echo "a $p package is installed already; leaving it alone"
        exit 0
    fi
done
tmp=$(mktemp -d)
# Purges whichever of the packages is installed; apt-get knows local packages
# only while they are installed.
purge() {
    local installed=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && installed+=("$p")
    done
    ((${#installed[@]} == 0)) || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed[@]}" >/dev/null 2>&1
}
trap 'status=$?; purge; rm -rf "$tmp"; exit $status' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
set -e

# round NAME BUILD_DIR PACKAGE...: the packages CPack makes from BUILD_DIR,
# from lintian to purge.
round() {
    local name=$1 tree=$2 dir=$tmp/$1
    shift 2
    local wanted=("$@") debs=() p deb report
    mkdir -p "$dir"
    (cd "$dir" && cpack -G DEB --config "$tree/CPackConfig.cmake" >/dev/null)
    for p in "${wanted[@]}"; do
        deb=$(ls "$dir/${p}"_*.deb) || fail "$name: no package $p"
        debs+=("$deb")
        # lintian prints nothing for a clean package at the default level; I:
        # and P: lines appear only with -I or --pedantic.
        report=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
        if grep -E '^(E|W):' <<<"$report"; then fail "$name: lintian: $p"; fi
    done
    report=$(lintian -I --pedantic --tag-display-limit 0 "$dir"/vexlor_*.deb 2>/dev/null || true)
    if grep -E 'hardening' <<<"$report"; then fail "$name: lintian: the demo is not hardened"; fi
    # SDL opens libGL.so.1 and libEGL.so.1 at run time, and libdecor its
    # plugin, which dpkg-shlibdeps cannot see.
    for lib in libgl1 libegl1 libdecor-0-plugin-1-cairo; do
        grep -Eq "(^|, )$lib( |,|\$)" <<<"$(dpkg-deb -f "$dir"/vexlor_*.deb Depends)" ||
            fail "$name: the demo package does not depend on $lib"
    done

    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" >/dev/null
    command -v vexlor-demo >/dev/null || fail "$name: no vexlor-demo on the PATH"
    # The runtime package's trigger has the dynamic linker know its libraries.
    if [[ " ${wanted[*]} " == *" libvexlor-framework1 "* ]]; then
        # grep reads to the end: stopping early would break ldconfig's pipe, a failure under pipefail.
        ldconfig -p | grep 'libvexlor_framework\.so\.1 ' >/dev/null || fail "$name: ldconfig does not know the libraries"
    fi
    dpkg -L "${wanted[@]}" | sort -u > "$dir/files"

    # A viewer of one's own against the installed development package alone:
    # the example it ships, and its reference.
    local example=/usr/share/doc/libvexlor-dev/examples/octahedron
    [[ -f /usr/share/doc/libvexlor-dev/html/index.html ]] || fail "$name: libvexlor-dev has no reference"
    [[ -f $example/CMakeLists.txt ]] || fail "$name: libvexlor-dev has no examples"
    cp -r "$example" "$dir/example-source"
    cmake -S "$dir/example-source" -B "$dir/example" -G Ninja >"$dir/example.log" 2>&1 &&
        cmake --build "$dir/example" >>"$dir/example.log" 2>&1 ||
        { cat "$dir/example.log" >&2; fail "$name: the example did not build against libvexlor-dev"; }
    pkg-config --exists vexlor || fail "$name: pkg-config does not find vexlor"

    set +e
    "$source/scripts/with-x.sh" bash -c '
        (cd /tmp && exec vexlor-demo) & pid=$!
        for _ in $(seq 100); do
            xwininfo -root -tree | grep -q "\"Vexlor, OpenGL " && break
            sleep 0.1
        done
        sleep 0.5
        # The picture lies where the launcher starts the demo: no box.
        if xwininfo -root -tree | grep -Eq "0x[0-9a-f]+ \"vexlor\":"; then
            echo "a message box appeared" >&2; kill -9 $pid; exit 1
        fi
        wid=$(xwininfo -root -tree | grep "\"Vexlor, OpenGL " | awk "{print \$1}" | head -n 1)
        [[ -n $wid ]] || { echo "no window" >&2; kill -9 $pid; exit 1; }
        xdotool windowactivate --sync "$wid" key Escape
        for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
        kill -0 $pid 2>/dev/null && { echo "Esc did not end it" >&2; kill -9 $pid; exit 1; }
        wait $pid'
    local status=$?
    set -e
    [[ $status -eq 0 ]] || fail "$name: the installed demo did not start and end with 0"

    # Purged, every file of theirs is gone, and every folder no other package
    # keeps.
    purge || fail "$name: apt-get purge failed"
    local left=() path
    while read -r path; do
        [[ -e $path || -L $path ]] || continue
        if [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
        left+=("$path")
    done < "$dir/files"
    ((${#left[@]} == 0)) || fail "$name: left behind: ${left[*]}"
    echo "$name: the packages pass lintian, install, build the example, start the demo, and purge clean"
}

round static "$build" vexlor libvexlor-dev

# The shared build, from the same sources, with what a package build needs.
cmake -S "$source" -B "$tmp/shared" -G Ninja -DBUILD_SHARED_LIBS=ON -DVEXLOR_BUILD_TESTS=OFF \
      -DVEXLOR_BUILD_BENCHMARKS=OFF -DVEXLOR_BUILD_EXAMPLES=OFF >"$tmp/shared.log" 2>&1 &&
    cmake --build "$tmp/shared" >>"$tmp/shared.log" 2>&1 || { tail -n 40 "$tmp/shared.log" >&2; fail "no shared build"; }
round shared "$tmp/shared" vexlor libvexlor-dev libvexlor-framework1
