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
