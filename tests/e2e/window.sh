#!/usr/bin/env bash
# The demo's window as a user meets it: title, frame, maximise and restore,
# and the ways out. (The information box is box.sh's.)
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
title=$(xdotool getwindowname "$wid")
check "title is 'Vexlor, OpenGL ' and the version ($title)" grep -Eq '^Vexlor, OpenGL [0-9]' <<<"$title"

at_home() { [[ $(frame_geometry "$wid") == "193 169 870 500" ]]; }
wait_until 10 at_home
check "outer frame at (193, 169), 870 x 500 (got $(frame_geometry "$wid"))" at_home
read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"

key "$wid" Return
check "Enter maximises" wait_until 5 is_maximised "$wid"
key "$wid" Return
check "Enter again restores" wait_until 5 is_restored "$wid"

# Maximised by the window manager, the next Enter restores.
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
check "the window manager maximises" wait_until 5 is_maximised "$wid"
key "$wid" Return
check "Enter after the window manager's maximise restores" wait_until 5 is_restored "$wid"
wait_until 5 at_home

# Presses in quick succession: the window ends as their number says, whatever
# order the window manager's reports of the earlier ones come back in. The
# room box shown and hidden after them says when the demo has handled them
# all; the window manager then has a second to act on the last request, and
# the state must hold for another.
restored_at_home() { is_restored "$wid" && at_home; }
focus "$wid"
xdotool key --delay 10 Return Return Return Return Return Return Return Return Return Return
check "the demo handles ten quick Enter presses" keys_handled "$wid" "$cw" "$ch"
wait_until 2 restored_at_home
check "ten quick Enter presses leave the window restored, at its place ($(frame_geometry "$wid"))" \
    stays restored_at_home
xdotool key --delay 10 Return Return Return Return Return Return Return Return Return
check "nine more leave it maximised" wait_until 5 is_maximised "$wid"
read -r _ _ mw mh <<<"$(settled_client_geometry "$wid")"
check "the demo handles them all" keys_handled "$wid" "$mw" "$mh"
check "and it stays so" stays is_maximised "$wid"
key "$wid" Return
check "the next Enter restores" wait_until 5 is_restored "$wid"

# A report of the window manager read after a newer request: on a busy machine
# the report of a maximise may reach the demo after the demo has asked for the
# restore that follows, and say "maximised" of a window about to be restored.
# Here the window manager is stopped while it holds the restore, and the state
# it wrote for the maximise is announced again; the Enter after it must still
# reach the window manager, which carries the requests out in order once it
# goes on. Every request of the demo's is seen on the way (xev).
wm_state_requests() {  # the demo's _NET_WM_STATE requests seen so far
    grep -A1 "^ClientMessage event.* window $wid," "$workdir/requests.log" | grep -c '(_NET_WM_STATE)'
}
key "$wid" Return
check "Enter maximises" wait_until 5 is_maximised "$wid"
settled_client_geometry "$wid" >/dev/null
stdbuf -oL xev -root -event substructure >"$workdir/requests.log" 2>&1 &
spy_pid=$!
# The spy listens once it has seen a request of the test's own, one that
# changes nothing: the window is active already.
wait_until 5 eval 'wmctrl -i -a "$wid"; grep -q "(_NET_ACTIVE_WINDOW)" "$workdir/requests.log"'
kill -STOP "$WM_PID"
type_keys Return
wait_until 5 eval '(($(wm_state_requests) == 1))'
touch_property "$wid" _NET_WM_STATE
type_keys Return
wait_until 5 eval '(($(wm_state_requests) == 2))'
sent=$(wm_state_requests)
kill -CONT "$WM_PID"
check "Enter after the window manager's late report of the maximise still asks it (requests: $sent of 2)" \
    test "$sent" -eq 2
check "and the window ends maximised, as the third Enter asked" wait_until 2 is_maximised "$wid"
check "and stays so" stays is_maximised "$wid"
kill "$spy_pid" 2>/dev/null
wait "$spy_pid" 2>/dev/null
key "$wid" Return
check "the next Enter restores" wait_until 5 is_restored "$wid"

key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

# A termination request closes the main form the same way.
start_demo
wid=$(wait_window '^Vexlor, OpenGL ')
kill -TERM "$demo_pid"
wait_demo_exit
check "SIGTERM ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
