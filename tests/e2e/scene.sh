#!/usr/bin/env bash
# The demo's scene as a user sees it, started where its picture lies: the
# textured cube spinning on black, the room box, the lights, fog and ambient
# keys, the information box and the way out.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
# 160 x 160 pixels in the middle: inside the cube in every orientation (even
# its inscribed ball covers some 260 pixels across).
centre="160 160 $((cw / 2 - 80)) $((ch / 2 - 80))"
shot=$workdir/shot.png
sleep 0.5

centre_brightness() { shoot "$wid" "$shot" && brightness "$shot" $centre; }

# corners_are CONDITION: an arithmetic test of r, g and b, true for the mean
# colour of a 12 x 12 patch in each corner of the client area.
corners_are() {
    local xy rgb r g b
    shoot "$wid" "$shot" || return 1
    for xy in "0 0" "$((cw - 12)) 0" "0 $((ch - 12))" "$((cw - 12)) $((ch - 12))"; do
        rgb=$(mean_rgb "$shot" 12 12 $xy) || return 1
        read -r r g b <<<"$rgb"
        (($1)) || return 1
    done
}

corners_black() { corners_are 'r < 12 && g < 12 && b < 12'; }
corners_blue() { corners_are 'b > 50 && r < 30 && g < 30'; }

picture_report() {  # picture_report FILE: how coloured the cube is
    echo "centre saturation $(saturation "$1" $centre) %, $(coloured_pixels "$1" "$cw" "$ch" 0 0) clearly coloured pixels"
}

textured() {  # textured FILE: the picture's colours on the cube, not a grey
    local sat coloured
    sat=$(saturation "$1" $centre) && coloured=$(coloured_pixels "$1" "$cw" "$ch" 0 0) &&
        ((sat >= 4 && coloured > 5000))
}

# ---- on its own ------------------------------------------------------------------

shoot "$wid" "$workdir/a.png"
sleep 0.3
shoot "$wid" "$workdir/b.png"
changed=$(pixels_changed "$workdir/a.png" "$workdir/b.png" $centre)
check "the cube spins on its own ($changed of 25600 centre pixels changed in 0.3 s)" test "$changed" -gt 1000
check "the cube shows the picture: $(picture_report "$workdir/a.png")" textured "$workdir/a.png"
check "the background is black in the four corners" corners_black

# T switches the texturing state only: every frame textures the cube anyway.
key "$wid" t
sleep 0.3
shoot "$wid" "$workdir/t.png"
check "after T the cube still shows the picture: $(picture_report "$workdir/t.png")" textured "$workdir/t.png"
key "$wid" t

# ---- the room box ------------------------------------------------------------------

key "$wid" n
check "N shows the blue room in the four corners" wait_until 5 corners_blue
key "$wid" n
check "N again hides it: black corners" wait_until 5 corners_black

# ---- lights and fog, on a still view -----------------------------------------------

check "a left click in the empty corner stops the spin" stop_spin "$wid"
base=$(centre_brightness)
key "$wid" 1
measure_until 5 'v < base - 20' centre_brightness
check "light 1 off darkens the cube (mean $base -> $v)" test "$v" -lt $((base - 20))
light1_off=$v
key "$wid" 4
measure_until 5 'v < light1_off - 10' centre_brightness
check "light 4 off as well darkens it further, to the ambient light alone ($light1_off -> $v)" \
    test "$v" -lt $((light1_off - 10))
dark=$v

# White linear fog from 0 to 100 with the cube 10 away: a tenth of the way to
# white, which shows clearly on the darkened cube.
key "$wid" m
measure_until 5 'v > dark + 6' centre_brightness
check "M: fog brightens the cube towards white ($dark -> $v)" test "$v" -gt $((dark + 6))
check "the fog leaves the background black" corners_black
key "$wid" m
measure_until 5 'v <= dark + 2' centre_brightness
check "M again: the fog is gone ($v, $dark before it)" test "$v" -le $((dark + 2)) -a "$v" -ge $((dark - 2))

key "$wid" 1
measure_until 5 'v > dark + 10' centre_brightness
check "1 again: light 1 is back ($dark -> $v)" test "$v" -gt $((dark + 10))
key "$wid" 4
measure_until 5 'v >= base - 2' centre_brightness
check "4 again: both lights on, the cube as bright as before ($v, $base before)" \
    test "$v" -ge $((base - 2)) -a "$v" -le $((base + 2))

# ---- ambient light -------------------------------------------------------------------
# Compared from 0.3 downwards: below about 0.4 no face is lit to saturation, so
# every step shows. (The first press also sets the lighting up anew, which puts
# light 4 where this still view has it: the start-up brightness is no reference.)

key "$wid" --repeat 20 --repeat-delay 30 minus
sleep 0.5
amb30=$(centre_brightness)
key "$wid" --repeat 20 --repeat-delay 30 minus
measure_until 5 'v < amb30 - 10' centre_brightness
check "minus x 20 more dims the cube ($amb30 -> $v)" test "$v" -lt $((amb30 - 10))
amb10=$v
key "$wid" --repeat 20 --repeat-delay 30 equal
measure_until 5 'v >= amb30 - 2' centre_brightness
check "equal x 20 brightens it back as far as minus x 20 dimmed it ($amb10 -> $v, $amb30 before)" \
    test "$v" -ge $((amb30 - 2)) -a "$v" -le $((amb30 + 2))

# A change of the ambient light sets the lighting up anew, which switches the
# lights 1 and 4 back on.
key "$wid" 1 4
measure_until 5 'v < amb30 - 20' centre_brightness
off=$v
key "$wid" equal
measure_until 5 'v > off + 20' centre_brightness
check "with lights 1 and 4 off, equal switches them back on ($off -> $v)" test "$v" -gt $((off + 20))

# ---- the information box and the way out ---------------------------------------------

key "$wid" F1
box=$(wait_window '^TVexlor$')
check "F1 opens a box titled TVexlor" test -n "$box"
if [[ -n $box ]]; then
    key "$box" Return
    check "Return dismisses the box" window_gone "$box"
    sleep 0.3
    check "the Return for the box does not reach the main window (not maximised)" bash -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED"
    key "$wid" n
    check "after the box the main window takes keys again (N: blue corners)" wait_until 5 corners_blue
fi

key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
