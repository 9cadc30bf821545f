#!/usr/bin/env bash
# The demo under a tiling window manager (i3, run inside scripts/with-x.sh
# with VEXLOR_WM=i3): the window fills its tile with the cube drawn, F1 opens
# the information box floating over it with the keyboard, Enter closes it and
# the window takes keys again, and Esc ends the demo with 0.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
if ! id=$(wait_window '^Vexlor, OpenGL '); then
    fail "i3: the window is shown"
    finish
fi
read -r cx cy cw ch <<<"$(settled_client_geometry "$id")"
# i3 gives the only window the whole screen but its title bar and borders.
check "i3: the window fills its tile (client area ${cw}x$ch at $cx,$cy)" \
    test "$cw" -ge 1250 -a "$ch" -ge 950
shoot "$id" "$workdir/window.png"
n=$(coloured_pixels "$workdir/window.png" "$cw" "$ch" 0 0)
check "i3: the cube is drawn with its picture ($n coloured pixels)" test "${n:-0}" -gt 3000

key "$id" F1
if ! box=$(wait_window '^TVexlor$'); then
    fail "i3: F1 shows the information box"
    finish
fi
pass "i3: F1 shows the information box"
read -r _ _ bw bh <<<"$(settled_client_geometry "$box")"
check "i3: the box floats at its own size (${bw}x$bh), not tiled" test "$bw" -lt 800 -a "$bh" -lt 600
check_keyboard "i3: the box has the keyboard" "$box"
type_keys Return
check "i3: Enter closes the box" wait_until 5 no_window '^TVexlor$'
check "i3: keys reach the window again after the box" keys_handled "$id" "$cw" "$ch"
type_keys Escape
wait_demo_exit 5
check "i3: Esc ends the demo with 0 (got $exit_code)" test "$exit_code" -eq 0
finish
