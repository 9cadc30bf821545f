#!/usr/bin/env bash
# The demo on the Wayland desktops besides sway (run inside
# scripts/with-wayland.sh, which VEXLOR_COMPOSITOR tells which to start):
# - mutter (GNOME's) and weston, which leave the window's frame to the
#   program: nothing is said on standard error at start, the window has a
#   title bar, its close button ends the demo with 0; keys reach the F1 box,
#   and after it the main window again (on weston once the user clicks into
#   it: weston 10 gives the keyboard back to no window and lets no program
#   take it).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
compositor=${VEXLOR_COMPOSITOR:-sway}

tools=(convert grim)
[[ -n ${VEXLOR_NESTED_DISPLAY:-} ]] && tools=(convert import xdotool)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

screen=$workdir/screen.png
screenshot() {  # screenshot FILE: the whole session as the user sees it
    if [[ -n ${VEXLOR_NESTED_DISPLAY:-} ]]; then DISPLAY=$VEXLOR_NESTED_DISPLAY import -window root "$1"
    else grim "$1"; fi
}

# Real input into the nested compositor's window, which has the X server's
# focus (no window manager there: the focus follows the pointer).
nested() { DISPLAY=$VEXLOR_NESTED_DISPLAY "$@"; }

start() {  # start [ARGS...]: the demo on Wayland in a folder with its picture
    mkdir -p "$workdir/run"
    cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
    (cd "$workdir/run" && SDL_VIDEODRIVER=wayland exec "$VEXLOR" "$@" >"$workdir/demo.log" 2>&1) &
    demo_pid=$!
}

# The number of pixels of the screen that are white, as the boxes' face is.
white_pixels() {
    screenshot "$screen" || return 1
    convert "$screen" -fill black +opaque white -fill white -opaque white -colorspace Gray \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}

# The demo's client area: the black rectangle of its background (sets cx cy
# cw ch); small black specks, such as the pointer's outline, do not count.
find_client_area() {
    local box
    screenshot "$screen" || return 1
    box=$(convert "$screen" -colorspace Gray -threshold 1.5% -negate -morphology Open Square:3 \
        -format '%@' info: 2>/dev/null) || return 1
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    cw=${BASH_REMATCH[1]} ch=${BASH_REMATCH[2]} cx=${BASH_REMATCH[3]} cy=${BASH_REMATCH[4]}
    ((cw == 870 && ch == 500))
}

# The title bar: 20 rows just above the client area, across it, with the
# window's title written in light letters.
title_bar_pixels() {
    ((cy >= 22)) || { echo 0; return; }
    convert "$screen" -crop "${cw}x20+${cx}+$((cy - 21))" +repage -colorspace Gray -threshold 70% \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}

case $compositor in
mutter | weston)
    start
    if ! wait_until 15 find_client_area; then
        fail "$compositor: the window is shown"
        finish
    fi
    pass "$compositor: the window is shown, its client area ${cw}x$ch at $cx,$cy"
    sleep 1
    check "$compositor: nothing on standard error at start ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))" \
        test ! -s "$workdir/demo.log"
    n=$(title_bar_pixels)
    check "$compositor: a title bar above the client area ($n light pixels of its title)" test "$n" -gt 150
    cp "$screen" "$workdir/window.png"

    before=$(white_pixels)
    nested xdotool mousemove $((cx + cw / 2)) $((cy + ch - 40)) key F1
    check "$compositor: F1 shows the information box" measure_until 5 "v > before + 20000" white_pixels
    nested xdotool key Return
    check "$compositor: Return dismisses it" measure_until 5 "v < before + 2000" white_pixels
    if [[ $compositor == weston ]]; then
        # Below the title bar, in the corner where the cube never reaches.
        nested xdotool mousemove $((cx + 20)) $((cy + 20)) click 1
    fi
    nested xdotool key Escape
    wait_demo_exit 5
    check "$compositor: then Esc ends the demo with 0 (got $exit_code)" test "$exit_code" -eq 0

    start
    wait_until 15 find_client_area || fail "$compositor: the window is shown again"
    nested xdotool mousemove $((cx + cw - 16)) $((cy - 12)) click 1
    wait_demo_exit 5
    check "$compositor: a click on the title bar's close button ends the demo with 0 (got $exit_code)" \
        test "$exit_code" -eq 0
    ;;
*)
    echo "SKIP: no cases for $compositor here (tests/e2e/wayland.sh has sway's)" >&2
    exit 77
    ;;
esac

finish
