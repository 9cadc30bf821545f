#!/usr/bin/env bash
# Minimised and restored the way a task bar does it: the window comes back
# showing its scene at once, also with the spin stopped, when nothing but the
# window's own repaint draws it; and the program goes on as before.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
check "a left click in the empty corner stops the spin" stop_spin "$wid"
read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
shoot "$wid" "$workdir/before.png"

xdotool windowminimize --sync "$wid"
check "minimised, the window is not on the screen" wait_until 5 bash -c "! xwininfo -id $wid | grep -q IsViewable"
sleep 1
xdotool windowactivate "$wid" >/dev/null 2>&1
check "restored, it is on the screen again" wait_until 5 viewable "$wid"

# The window may be mapped a moment before it can be read.
as_before() {
    shoot "$wid" "$workdir/after.png" 2>/dev/null || return 1
    changed=$(pixels_changed "$workdir/before.png" "$workdir/after.png" "$cw" "$ch" 0 0) && [[ $changed == 0 ]]
}
changed=none
check "restored, it shows the still scene as before" wait_until 5 as_before
[[ $changed == 0 ]] || echo "  the last look: $changed pixels differ" >&2

corner_blue() {
    local r g b
    shoot "$wid" "$workdir/n.png" && read -r r g b <<<"$(mean_rgb "$workdir/n.png" 12 12 0 0)" && ((b > 50 && r < 30))
}
key "$wid" n
check "it takes keys again (N: the room box in the corner)" wait_until 5 corner_blue
key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
