#!/usr/bin/env bash
# Runs a command inside a fresh headless KWin session: one virtual output of
# 1280 x 1024 desktop units at scale VEXLOR_KWIN_SCALE (default 2), drawn in
# software, with no input devices.
#   scripts/with-kwin.sh COMMAND [ARGS...]
# The command sees WAYLAND_DISPLAY and XDG_RUNTIME_DIR (and no DISPLAY); the
# session ends with it and its exit code is kept. Where KWin is missing or
# does not start it says why and exits 77, the tests' code for "skipped".
# KWin is not in the test list of scripts/deps.sh (it brings some 140
# packages): scripts/deps.sh kwin installs it.
set -euo pipefail

skip() {
    echo "SKIP: no KWin here: $*" >&2
    exit 77
}
kwin=$(command -v kwin_wayland) || skip "kwin_wayland is not installed (scripts/deps.sh kwin installs it)"
scale=${VEXLOR_KWIN_SCALE:-2}

tmp=$(mktemp -d)  # the session's runtime folder: private, as Wayland wants it
cleanup() {
    set +e
    if [[ -n ${kwin_pid:-} ]]; then
        kill "$kwin_pid" 2>/dev/null
        wait "$kwin_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# kwin_wayland carries a file capability (cap_sys_resource); where the session
# may not take that on (a container, a sandbox) the kernel refuses to start
# it. A copy without the capability runs the same.
if ! "$kwin" --version >/dev/null 2>&1; then
    cp "$kwin" "$tmp/kwin_wayland"
    kwin=$tmp/kwin_wayland
fi

env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen \
    "$kwin" --virtual --width 1280 --height 1024 --scale "$scale" --socket vexlor-kwin --no-lockscreen \
    >"$tmp/kwin.log" 2>&1 &
kwin_pid=$!
for _ in $(seq 100); do
    [[ -S $tmp/vexlor-kwin ]] && break
    kill -0 "$kwin_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -S $tmp/vexlor-kwin ]]; then
    tail -5 "$tmp/kwin.log" >&2
    skip "kwin_wayland did not start"
fi
export XDG_RUNTIME_DIR=$tmp WAYLAND_DISPLAY=vexlor-kwin VEXLOR_KWIN_SCALE=$scale
unset DISPLAY

set +e
"$@"
status=$?
set -e
exit $status
