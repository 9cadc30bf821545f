#!/usr/bin/env bash
# The Debian package: built with CPack, installed with apt-get like any local
# package, its demo started from the installed launcher in a virtual X session
# and closed with Esc; then removed again. Needs root (skipped otherwise).
#   deb_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
if [[ $(id -u) -ne 0 ]]; then
    echo "not root: the package is not installed here"
    exit 0
fi
if dpkg-query -W -f='${Status}' vexlor 2>/dev/null | grep -q "install ok installed"; then
    echo "a vexlor package is installed already; leaving it alone"
    exit 0
fi
tmp=$(mktemp -d)
trap 'apt-get remove -y -qq vexlor >/dev/null 2>&1; rm -rf "$tmp"' EXIT
set -e
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$tmp"/vexlor_*.deb)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
command -v vexlor-demo >/dev/null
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
[[ $status -eq 0 ]] && echo "the package installs and its demo starts and ends with 0"
exit $status
