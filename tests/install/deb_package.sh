#!/usr/bin/env bash
# The Debian packages as a user gets them: vexlor and libvexlor-dev built with
# CPack, checked by lintian (no error, no warning), installed with apt-get
# like any local package; the example viewer built against the installed
# development package and the demo started from the installed launcher in a
# virtual X session and closed with Esc; then both purged, leaving none of
# their files behind. Needs root (skipped otherwise).
#   deb_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
packages=(vexlor libvexlor-dev)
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

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
debs=()
for p in "${packages[@]}"; do
    deb=$(ls "$tmp/${p}"_*.deb) || fail "no package $p"
    debs+=("$deb")
    # lintian prints nothing for a clean package at the default level; I: and
    # P: lines would only appear with -I or --pedantic.
    report=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
    if grep -E '^(E|W):' <<<"$report"; then fail "lintian: $p"; fi
done

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" >/dev/null
command -v vexlor-demo >/dev/null || fail "no vexlor-demo on the PATH"
dpkg -L "${packages[@]}" | sort -u > "$tmp/files"

# A viewer of one's own against the installed development package alone.
cmake -S "$source/examples/octahedron" -B "$tmp/example" -G Ninja >"$tmp/example.log" 2>&1 &&
    cmake --build "$tmp/example" >>"$tmp/example.log" 2>&1 ||
    { cat "$tmp/example.log" >&2; fail "the example did not build against libvexlor-dev"; }
pkg-config --exists vexlor || fail "pkg-config does not find vexlor"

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
status=$?
set -e
[[ $status -eq 0 ]] || fail "the installed demo did not start and end with 0"

# Purged, every file of theirs is gone, and every folder no other package
# keeps.
purge || fail "apt-get purge failed"
left=()
while read -r path; do
    [[ -e $path || -L $path ]] || continue
    if [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
    left+=("$path")
done < "$tmp/files"
((${#left[@]} == 0)) || fail "left behind: ${left[*]}"
echo "both packages pass lintian, install, build the example, start the demo, and purge clean"
