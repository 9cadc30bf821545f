#!/usr/bin/env bash
# The demo on the Wayland desktops besides sway (run inside
# scripts/with-wayland.sh, which VEXLOR_COMPOSITOR tells which to start):
# - cage, a kiosk: the window and the start-up box are seen; through its
#   Xwayland the F1 box is its laid-out size and Enter closes it;
# - mutter (GNOME's) and weston, which leave the window's frame to the
#   program: nothing is said on standard error at start, the window has a
#   title bar (on mutter its close button ends the demo with 0); keys reach the F1 box,
#   and on mutter the main window again after it (weston 10 gives the
#   keyboard back to no window, and lets no program take it); on weston, a
#   picture that cannot be read gets its box, and once Enter closes it the
#   window shows (several times).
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
    if [[ -n ${VEXLOR_NESTED_DISPLAY:-} ]]; then DISPLAY=$VEXLOR_NESTED_DISPLAY timeout 10 import -window root "$1"
    else timeout 10 grim "$1"; fi
}

# Real input into the nested compositor's window, which has the X server's
# focus (no window manager there: the focus follows the pointer).
nested() { DISPLAY=$VEXLOR_NESTED_DISPLAY "$@"; }

# A click at X Y, the pointer moved there and on by a pixel.
click_at() { nested xdotool mousemove "$1" "$2" sleep 0.2 mousemove_relative 1 1 sleep 0.2 click 1; }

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
cage)
    # The cube in the middle of the 1280 x 720 output.
    cube_seen() {
        local n
        screenshot "$screen" || return 1
        n=$(coloured_pixels "$screen" 300 300 490 210) && ((n > 5000))
    }
    start
    check "cage: the window is shown, the cube in the middle of the screen" wait_until 15 cube_seen
    stop_demo
    start "$workdir/missing.bmp"
    check "cage: the box of a picture that cannot be read is shown" \
        measure_until 15 'v > 20000' white_pixels
    stop_demo

    # Through cage's Xwayland, which shows a window at the size it was made
    # with: the F1 box is its laid-out size (its fixed size), seen on the
    # screen, and Enter closes it.
    if [[ -z ${VEXLOR_XWAYLAND_DISPLAY:-} ]]; then
        echo "cage X11: skipped, cage runs no Xwayland here" >&2
    else
        (cd "$workdir/run" && DISPLAY=$VEXLOR_XWAYLAND_DISPLAY SDL_VIDEODRIVER=x11 exec "$VEXLOR" \
            >"$workdir/demo.log" 2>&1) &
        demo_pid=$!
        xw() { DISPLAY=$VEXLOR_XWAYLAND_DISPLAY "$@"; }
        if wid=$(xw wait_window '^Vexlor, OpenGL '); then
            wait_until 15 cube_seen
            before=$(white_pixels)
            xw xdotool key F1
            if box=$(xw wait_window '^TVexlor$'); then
                read -r _ _ bw bh <<<"$(xw client_geometry "$box")"
                read -r minw minh < <(xw xprop -id "$box" WM_NORMAL_HINTS |
                    sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
                check "cage X11: the F1 box is its laid-out size (${bw}x$bh, laid out ${minw:-?}x${minh:-?})" \
                    test -n "$minw" -a "$bw $bh" = "$minw $minh" -a "${minw:-0}" -gt 200
                check "cage X11: and is seen" measure_until 5 "v > before + 20000" white_pixels
                xw xdotool key Return
                check "cage X11: Enter closes it" xw window_gone "$box"
                xw xdotool key Escape
                wait_demo_exit 5
                check "cage X11: then Esc ends the demo with 0 (got $exit_code)" test "$exit_code" -eq 0
            else
                fail "cage X11: F1 opens the box"
            fi
        else
            fail "cage X11: the window is shown"
        fi
        stop_demo
    fi
    ;;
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

    # weston's pointer under xdotool was seen to stay behind, once in five
    # runs, and its clicks to land elsewhere; mutter's follows.
    if [[ $compositor == mutter ]]; then
        click_at $((cx + cw - 17)) $((cy - 13))
        wait_demo_exit 5
        check "$compositor: a click on the title bar's close button ends the demo with 0 (got $exit_code)" \
            test "$exit_code" -eq 0
    fi
    stop_demo

    start
    wait_until 15 find_client_area || fail "$compositor: the window is shown again"
    before=$(white_pixels)
    nested xdotool mousemove $((cx + cw / 2)) $((cy + ch - 40)) key F1
    check "$compositor: F1 shows the information box" measure_until 5 "v > before + 20000" white_pixels
    nested xdotool key Return
    check "$compositor: Return dismisses it" measure_until 5 "v < before + 2000" white_pixels
    # weston 10 gives the keyboard to no window then (README).
    if [[ $compositor == mutter ]]; then
        nested xdotool key Escape
        wait_demo_exit 5
        check "$compositor: then Esc ends the demo with 0 (got $exit_code)" test "$exit_code" -eq 0
    fi
    stop_demo

    # A picture that cannot be read: its box, closed with Enter, and then the
    # window. weston configures the box's toplevel once more as the window
    # takes the keyboard, at times only; with the box's window destroyed
    # before that the demo crashed in 2 of 10 runs, so this runs several times.
    if [[ $compositor == weston ]]; then
        crashed=0 tries=${VEXLOR_MISSING_TRIES:-6}
        for try in $(seq "$tries"); do
            start "$workdir/missing.bmp"
            if ! measure_until 15 'v > 20000' white_pixels; then
                fail "$compositor: the box of a picture that cannot be read is shown (try $try)"
                stop_demo
                continue
            fi
            nested xdotool key Return
            shown=0
            wait_until 10 find_client_area && shown=1
            if ! kill -0 "$demo_pid" 2>/dev/null; then
                wait "$demo_pid"
                code=$?
                echo "try $try: the demo ended with $code before its window showed" >&2
                ((++crashed))
            elif ((!shown)); then
                fail "$compositor: the window is shown after the box of a picture that cannot be read (try $try)"
            fi
            stop_demo
        done
        check "$compositor: after the box of a picture that cannot be read, the window shows and the demo runs ($crashed of $tries tries ended it)" \
            test "$crashed" -eq 0
    fi
    ;;
*)
    echo "SKIP: no cases for $compositor here (tests/e2e/wayland.sh has sway's)" >&2
    exit 77
    ;;
esac

finish
