#!/usr/bin/env bash
# A screen too small for the window's place and size (800 x 600 against the
# outer frame at 193,169, 870 x 500): the whole frame, title bar and buttons
# included, is on the screen, and the cube is drawn in what is left.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
if wid=$(wait_window '^Vexlor, OpenGL '); then
    wait_until 5 bash -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q ' = '"
    read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
    read -r x y w h <<<"$(frame_geometry "$wid")"
    check "the frame ($x,$y ${w}x$h) is on the ${sw}x$sh screen" \
        test "$x" -ge 0 -a "$y" -ge 0 -a $((x + w)) -le "$sw" -a $((y + h)) -le "$sh"
    check "as wide as the screen, as the resource's 870 cannot fit (got $w)" test "$w" -eq "$sw"
    read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
    shoot "$wid" "$workdir/small.png"
    lit=$(lit_pixels "$workdir/small.png")
    check "the cube is drawn ($lit pixels lit)" test "${lit:-0}" -gt 2000
    key "$wid" Escape
    wait_demo_exit
    check "Esc ends the program with 0 (got $exit_code)" test "$exit_code" -eq 0
else
    fail "the window appears"
fi
finish
