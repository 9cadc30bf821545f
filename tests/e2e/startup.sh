#!/usr/bin/env bash
# Start-up as a user meets it. Without a usable tekstura.bmp in the working
# directory one box, titled with the program's name, says so before the window
# shows, and has the keyboard; once it is dismissed the window opens with the
# lit, untextured cube spinning. With the shipped picture no box appears.
# Without any font that fontconfig knows the box still appears.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

no_box_for() { ! wait_until "$1" find_window '^vexlor$' >/dev/null; }  # no_box_for SECONDS

at_home() { [[ $(frame_geometry "$1") == "193 169 870 500" ]] && ! is_maximised "$1"; }

grey_and_bright() {  # grey_and_bright R G B
    local lo=$1 hi=$1 c
    for c in "$@"; do
        ((c < lo)) && lo=$c
        ((c > hi)) && hi=$c
    done
    ((hi - lo <= 8 && lo >= 120))
}

changes_in() {  # changes_in SECONDS: the pixels of the window that change meanwhile
    shoot "$wid" "$workdir/a.png" && sleep "$1" && shoot "$wid" "$workdir/b.png" &&
        pixels_changed "$workdir/a.png" "$workdir/b.png" "$cw" "$ch" 0 0
}

# without_picture WHAT DIR: the box first, then the window with a grey cube.
without_picture() {
    local what=$1 dir=$2 box cw ch r g b coloured
    start_demo "$dir"
    if ! box=$(wait_window '^vexlor$'); then
        fail "$what: a box titled vexlor appears"
        stop_demo
        return
    fi
    pass "$what: a box titled vexlor appears"
    check "$what: the main window is not shown while the box is up" no_window '^(Vexlor, OpenGL |Form1$)'
    check_keyboard "$what: the box has the keyboard" "$box"
    type_keys Return
    check "$what: Return dismisses the box" window_gone "$box"
    if ! wid=$(wait_window '^Vexlor, OpenGL '); then
        fail "$what: the main window appears after the box"
        stop_demo
        return
    fi
    pass "$what: the main window appears after the box"
    check "$what: no second box follows" no_box_for 1
    wait_until 5 at_home "$wid"
    check "$what: the window opens at its own place and size, not maximised ($(frame_geometry "$wid"))" \
        at_home "$wid"

    read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
    measure_until 10 'v > 500' changes_in 0.3
    check "$what: the cube spins ($v pixels changed in 0.3 s)" test "$v" -gt 500
    read -r r g b <<<"$(mean_rgb "$workdir/a.png" 160 160 $((cw / 2 - 80)) $((ch / 2 - 80)))"
    check "$what: the cube is lit and untextured, a bright grey in the middle ($r $g $b)" grey_and_bright "$r" "$g" "$b"
    coloured=$(coloured_pixels "$workdir/a.png" "$cw" "$ch" 0 0)
    check "$what: no coloured pixel anywhere ($coloured)" test "$coloured" -le 50

    key "$wid" Escape
    wait_demo_exit
    check "$what: Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
}

mkdir -p "$workdir/empty" "$workdir/noise" "$workdir/jpeg"
without_picture "no tekstura.bmp" "$workdir/empty"

# 100 bytes of fixed noise (not starting with "BM").
LC_ALL=C awk 'BEGIN {srand(7); for (i = 0; i < 100; i++) printf "%c", 1 + int(rand() * 255)}' \
    >"$workdir/noise/tekstura.bmp"
without_picture "tekstura.bmp of 100 random bytes" "$workdir/noise"

# A picture in a format the loader does not read (PNG and WebP it reads by
# their signatures, whatever the name).
convert -size 64x64 xc:orange "gif:$workdir/jpeg/tekstura.bmp"
without_picture "a GIF picture named tekstura.bmp" "$workdir/jpeg"

# A fontconfig configuration that knows no font directory: the box draws in
# the layer's own font.
cat >"$workdir/fonts.conf" <<CONF
<?xml version="1.0"?>
<fontconfig><cachedir>$workdir/font-cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE=$workdir/fonts.conf
check "the empty font configuration knows no font" test -z "$(fc-list 2>/dev/null)"
without_picture "no tekstura.bmp and no fonts" "$workdir/empty"
check "without fonts the text is the box's, not only standard error's ($(head -c 200 "$workdir/demo.log"))" \
    eval '! grep -q "Brak pliku tekstury" "$workdir/demo.log"'
check "standard error says only why the picture is missing ($(head -c 200 "$workdir/demo.log"))" \
    test "$(cat "$workdir/demo.log")" = "vexlor: tekstura.bmp: cannot open the file"
unset FONTCONFIG_FILE

# The shipped picture: straight to the window, and no box after it.
start_demo
if wid=$(wait_window '^Vexlor, OpenGL '); then
    pass "with the shipped picture the window appears"
    check "with the shipped picture no box appears (2 s)" no_box_for 2
    key "$wid" Escape
    wait_demo_exit
    check "with the shipped picture Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
else
    fail "with the shipped picture the window appears"
fi

finish
