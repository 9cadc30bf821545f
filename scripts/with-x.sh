#!/usr/bin/env bash
# Runs a command inside a fresh virtual X session: Xvfb with the openbox window
# manager (VEXLOR_WM=icewm: icewm, with its task bar), so windows get real
# frames, focus and maximise commands.
#   scripts/with-x.sh COMMAND [ARGS...]
# The command sees DISPLAY, and WM_PID, the window manager's process (a test
# may stop it to hold back its answers); the session ends with the command and
# its exit code is kept.
set -euo pipefail

geometry=${VEXLOR_SCREEN:-1280x1024x24}
wm=${VEXLOR_WM:-openbox}
case $wm in
openbox | icewm) ;;
*) echo "VEXLOR_WM: openbox or icewm, not '$wm'" >&2; exit 2 ;;
esac
command -v "$wm" >/dev/null || { echo "SKIP: $wm is not installed (scripts/deps.sh test installs it)" >&2; exit 77; }
tmp=$(mktemp -d)
cleanup() {
    [[ -n ${wm_pid:-} ]] && kill -CONT "$wm_pid" 2>/dev/null && kill "$wm_pid" 2>/dev/null || true
    [[ -n ${x_pid:-} ]] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "$geometry" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
x_pid=$!
read -r -t 20 -u "$fd" display || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

case $wm in
openbox) openbox --sm-disable >"$tmp/wm.log" 2>&1 & ;;
icewm) icewm >"$tmp/wm.log" 2>&1 & ;;
esac
wm_pid=$!
export WM_PID=$wm_pid
# The window manager is ready once it has claimed the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

set +e
"$@"
status=$?
set -e
exit $status
