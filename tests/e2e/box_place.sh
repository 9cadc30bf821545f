#!/usr/bin/env bash
# The F1 box placed by its frame under a second window manager (run under
# icewm, whose frames and task bar differ from openbox's, on an 800 x 600
# screen): its frame's centre within 5 pixels of the main window's, its whole
# frame on the work area the task bar leaves, and Enter closes it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
settled_client_geometry "$wid" >/dev/null
key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens a box titled TVexlor"; finish; }
check_keyboard "the box has the keyboard" "$box"
wait_until 2 centred_on "$box" "$wid" 5
check "its frame's centre within 5 pixels of the main window's (box $(frame_centre "$box"), owner $(frame_centre "$wid"))" \
    centred_on "$box" "$wid" 5
IFS=', ' read -r ax ay aw ah _ <<<"$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p')"
read -r x y w h <<<"$(frame_geometry "$box")"
check "its whole frame ($w x $h at $x, $y) on the work area (${aw:-?} x ${ah:-?} at ${ax:-?}, ${ay:-?})" \
    test -n "$ah" -a "$x" -ge "$ax" -a "$y" -ge "$ay" -a $((x + w)) -le $((ax + aw)) -a $((y + h)) -le $((ay + ah))
type_keys Return
check "Enter closes it" window_gone "$box"
key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
finish
