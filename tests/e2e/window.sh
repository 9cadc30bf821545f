#!/usr/bin/env bash
# The demo's window as a user meets it: title, frame, maximise and restore,
# and the ways out. (The information box is the scene test's.)
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
title=$(xdotool getwindowname "$wid")
check "title is 'Vexlor, OpenGL ' and the version ($title)" grep -Eq '^Vexlor, OpenGL [0-9]' <<<"$title"

sleep 0.5
read -r fx fy fw fh <<<"$(frame_geometry "$wid")"
check "outer frame at (193, 169), 870 x 500 (got $fx $fy $fw $fh)" \
    test "$fx $fy $fw $fh" = "193 169 870 500"

key "$wid" Return
check "Enter maximises" wait_until 5 is_maximised "$wid"
key "$wid" Return
check "Enter again restores" wait_until 5 bash -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_VERT"

# Maximised by the window manager, the next Enter restores.
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
check "the window manager maximises" wait_until 5 is_maximised "$wid"
sleep 0.3
key "$wid" Return
check "Enter after the window manager's maximise restores" \
    wait_until 5 bash -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_VERT"

# Presses in quick succession: the window ends as their number says, whatever
# order the window manager's reports of the earlier ones come back in.
focus "$wid"
xdotool key --delay 10 Return Return Return Return Return Return Return Return Return Return
sleep 1.5
check "ten quick Enter presses leave the window restored" \
    bash -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_VERT"
xdotool key --delay 10 Return Return Return Return Return Return Return Return Return
check "nine more leave it maximised" wait_until 5 is_maximised "$wid"
sleep 1.5
check "and it stays so" is_maximised "$wid"
key "$wid" Return
check "the next Enter restores" wait_until 5 bash -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_VERT"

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
