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

centre_brightness() { shoot "$wid" "$shot" && brightness "$shot" $centre; }

corners_black() { corners_are "$wid" "$cw" "$ch" 'r < 12 && g < 12 && b < 12'; }
corners_blue() { corners_are "$wid" "$cw" "$ch" 'b > 50 && r < 30 && g < 30'; }
# Every key typed so far is handled and drawn (N on and off again).
drawn() { keys_handled "$wid" "$cw" "$ch"; }

picture_report() {  # picture_report FILE: how coloured the cube is
    echo "centre saturation $(saturation "$1" $centre) %, $(coloured_pixels "$1" "$cw" "$ch" 0 0) clearly coloured pixels"
}

textured() {  # textured FILE: the picture's colours on the cube, not a grey
    local sat coloured
    sat=$(saturation "$1" $centre) && coloured=$(coloured_pixels "$1" "$cw" "$ch" 0 0) &&
        ((sat >= 4 && coloured > 5000))
}

# changes_in SECONDS: the centre pixels that change between two shots taken
# SECONDS apart.
changes_in() {
    shoot "$wid" "$workdir/c1.png" && sleep "$1" && shoot "$wid" "$workdir/c2.png" &&
        pixels_changed "$workdir/c1.png" "$workdir/c2.png" $centre
}

# ---- on its own ------------------------------------------------------------------

measure_until 10 'v > 1000' changes_in 0.3
check "the cube spins on its own ($v of 25600 centre pixels changed in 0.3 s)" test "$v" -gt 1000
shoot "$wid" "$workdir/a.png"
check "the cube shows the picture: $(picture_report "$workdir/a.png")" textured "$workdir/a.png"
check "the background is black in the four corners" corners_black

# Q stops the spin and Q again resumes it.
key "$wid" q
measure_until 10 'v <= 20' changes_in 0.3
check "Q stops the spin ($v centre pixels changed in 0.3 s)" test "$v" -le 20
type_keys q
measure_until 10 'v > 1000' changes_in 0.3
check "Q again resumes it ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000

# T switches the texturing state only: every frame textures the cube anyway.
type_keys t
check "the demo takes T and draws" drawn
shoot "$wid" "$workdir/t.png"
check "after T the cube still shows the picture: $(picture_report "$workdir/t.png")" textured "$workdir/t.png"
type_keys t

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

# "+" is typed as Shift and "=" here, and brightens as "=" does; so does the
# keypad's "+", and its "-" dims as "-" does.

key "$wid" --repeat 20 --repeat-delay 30 minus
check "the demo takes 20 minus presses" drawn
amb30=$(centre_brightness)
type_keys --repeat 20 --repeat-delay 30 minus
check "and 20 more" drawn
v=$(centre_brightness)
check "minus x 20 more dims the cube ($amb30 -> $v)" test "$v" -lt $((amb30 - 10))
amb10=$v
for up in equal plus KP_Add; do
    type_keys --repeat 20 --repeat-delay 30 "$up"
    check "the demo takes 20 $up presses" drawn
    v=$(centre_brightness)
    check "$up x 20 brightens it back as far as minus x 20 dimmed it ($amb10 -> $v, $amb30 before)" \
        test "$v" -ge $((amb30 - 2)) -a "$v" -le $((amb30 + 2))
    down=minus
    [[ $up == KP_Add ]] && down=KP_Subtract
    type_keys --repeat 20 --repeat-delay 30 "$down"
    check "the demo takes 20 $down presses" drawn
    v=$(centre_brightness)
    check "$down x 20 dims it again ($v, $amb10 before)" test "$v" -ge $((amb10 - 2)) -a "$v" -le $((amb10 + 2))
done
type_keys --repeat 20 --repeat-delay 30 equal
drawn

# A change of the ambient light sets the lighting up anew, which switches the
# lights 1 and 4 back on.
key "$wid" 1 4
measure_until 5 'v < amb30 - 20' centre_brightness
off=$v
key "$wid" equal
measure_until 5 'v > off + 20' centre_brightness
check "with lights 1 and 4 off, equal switches them back on ($off -> $v)" test "$v" -gt $((off + 20))

# ---- the information box and the way out ---------------------------------------------
# (The box's own ways are box.sh's.)

key "$wid" F1
box=$(wait_window '^TVexlor$')
check "F1 opens a box titled TVexlor" test -n "$box"
if [[ -n $box ]]; then
    check_keyboard "the box takes the keyboard" "$box"
    type_keys Return
    check "Return dismisses the box" window_gone "$box"
    check_keyboard "after the box the main window has the keyboard again" "$wid"
    check "after the box the main window takes keys again (N: blue corners)" drawn
    check "the Return for the box does not reach the main window (not maximised for a second)" \
        stays is_restored "$wid"
fi

key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
