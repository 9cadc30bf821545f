#!/usr/bin/env bash
# The display goes away under the running demo: the X server ends (a logout,
# an SSH session dropped) or the Wayland compositor does. Each time the demo
# must end within 3 s, with a non-zero exit code and one line saying the
# display was lost, whether it is spinning or showing its F1 box.
# Not run inside scripts/with-x.sh: it makes (and ends) a session per try.
#   display_lost.sh   (VEXLOR, VEXLOR_TEXTURE as for the other scripts;
#                      VEXLOR_LOST_TRIES, default 10, tries of each case)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
tries=${VEXLOR_LOST_TRIES:-10}

# A fresh X session of its own: Xvfb and openbox; sets x_pid, wm_pid, DISPLAY.
x_session() {
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
    x_pid=$!
    read -r -t 20 -u "$fd" display || return 1
    exec {fd}>&-
    export DISPLAY=":$display"
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# The demo's standard error is one line that says the display was lost.
one_line_about_the_display() {
    [[ $(wc -l <"$workdir/demo.log") == 1 ]] && grep -q '^vexlor: the display was lost' "$workdir/demo.log"
}

report() {  # report CASE TRY
    check "$1, try $2: ends within 3 s (code $exit_code after ${took}/10 s)" test "$exit_code" != 124
    check "$1, try $2: a non-zero exit code" test "$exit_code" != 0
    check "$1, try $2: one line about the display ($(head -c 300 "$workdir/demo.log" | tr '\n' '|'))" \
        one_line_about_the_display
}

x11_try() {  # x11_try CASE TRY [f1]
    x_session || { fail "$1: no X session"; return; }
    start_demo
    if ! id=$(wait_window '^Vexlor, OpenGL '); then
        fail "$1, try $2: no demo window"
    else
        if [[ ${3:-} == f1 ]]; then
            key "$id" F1
            wait_window '^TVexlor$' >/dev/null || fail "$1, try $2: the F1 box did not open"
        fi
        sleep 0.3  # a few frames of the spin
        kill -TERM "$x_pid"
        wait_demo_exit 3
        report "$1" "$2"
    fi
    stop_demo
    kill "$wm_pid" "$x_pid" 2>/dev/null
    wait "$wm_pid" "$x_pid" 2>/dev/null
}

# One Wayland try, run by this script inside its own session (below): the
# compositor is asked to exit under the demo.
if [[ -n ${VEXLOR_LOST_WAYLAND_TRY:-} ]]; then
    start_demo
    wait_until 10 bash -c 'swaymsg -t get_tree | grep -q "\"name\": \"Vexlor, OpenGL "' || exit 3
    if [[ $VEXLOR_LOST_WAYLAND_TRY == f1 ]]; then
        sleep 0.3
        wtype -s 300 -k F1
        wait_until 10 bash -c 'swaymsg -t get_tree | grep -q "\"name\": \"TVexlor\""' || exit 4
    fi
    sleep 0.3
    swaymsg exit >/dev/null 2>&1
    wait_demo_exit 3
    cp "$workdir/demo.log" "$VEXLOR_LOST_LOG"
    echo "$exit_code $took" >"$VEXLOR_LOST_RESULT"
    exit 0
fi
for ((i = 1; i <= tries; i++)); do x11_try "X11, spinning" "$i"; done
for ((i = 1; i <= tries; i++)); do x11_try "X11, with the F1 box open" "$i" f1; done

# Wayland: a session of its own each try (scripts/with-wayland.sh reports 77
# where none can start).
unset DISPLAY
for what in spinning f1; do
    for ((i = 1; i <= tries; i++)); do
        VEXLOR_LOST_WAYLAND_TRY=$what VEXLOR_LOST_LOG=$workdir/demo.log VEXLOR_LOST_RESULT=$workdir/result \
            "$root/scripts/with-wayland.sh" "$0" >"$workdir/wayland.log" 2>&1
        status=$?
        if ((status == 77)); then
            echo "skipped: Wayland ($(tail -1 "$workdir/wayland.log"))"
            break 2
        fi
        if ((status != 0)); then
            fail "Wayland, $what, try $i: the demo did not come up ($status): $(tail -3 "$workdir/wayland.log")"
            continue
        fi
        read -r exit_code took <"$workdir/result"
        report "Wayland, $what" "$i"
    done
done

finish
