#!/usr/bin/env bash
# The mouse as a user meets it: a click stops the spin, the wheel brings the
# cube nearer or farther, a right drag moves it sideways, a left drag turns it
# and, let go while moving, leaves it spinning.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
read -r cx cy cw ch <<<"$(settled_client_geometry "$wid")"
centre="160 160 $((cw / 2 - 80)) $((ch / 2 - 80))"  # inside the cube in every orientation
focus "$wid"

at() { xdotool mousemove $((cx + $1)) $((cy + $2)); }  # at X Y: pointer to a client position

# drag BUTTON X Y DX STEPS: presses at (X, Y), moves STEPS times by DX pixels
# with short pauses, and lets go right after the last move.
drag() {
    local button=$1 x=$2 y=$3 dx=$4 steps=$5 i
    at "$x" "$y"
    xdotool mousedown "$button"
    for i in $(seq "$steps"); do
        sleep 0.02
        at $((x + i * dx)) "$y"
    done
    xdotool mouseup "$button"
}

changed_between() {  # changed_between FILE1 FILE2: changed pixels of the centre
    pixels_changed "$1" "$2" $centre
}

# changes_in SECONDS: the centre pixels that change between two shots taken
# SECONDS apart.
changes_in() {
    shoot "$wid" "$workdir/c1.png" && sleep "$1" && shoot "$wid" "$workdir/c2.png" &&
        changed_between "$workdir/c1.png" "$workdir/c2.png"
}
# Every key typed so far is handled and drawn (N on and off again).
drawn() { keys_handled "$wid" "$cw" "$ch"; }

lit_now() { shoot "$wid" "$workdir/lit.png" && lit_pixels "$workdir/lit.png"; }
centroid_now() { shoot "$wid" "$workdir/centroid-shot.png" && lit_centroid "$workdir/centroid-shot.png"; }
centroid_x_now() { local x y; read -r x y <<<"$(centroid_now)" && echo "$x"; }

# ---- a click stops the spin -------------------------------------------------------

measure_until 10 'v > 1000' changes_in 0.3
check "before any click the cube spins ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000

at 15 15
xdotool click 1
measure_until 10 'v <= 20' changes_in 0.3
check "after a left click the cube stands still ($v centre pixels changed in 0.3 s)" test "$v" -le 20

# ---- the wheel -------------------------------------------------------------------------
# One step changes the camera distance by a tenth, so three steps nearer make
# the cube's area almost twice as large, six steps back about 0.6 of the start.

at $((cw / 2)) $((ch / 2))
start_area=$(lit_now)
xdotool click --repeat 3 --delay 80 5
measure_until 5 'v > start_area * 13 / 10' lit_now
check "wheel towards the user x 3: the cube grows ($start_area -> $v lit pixels)" \
    test "$v" -gt $((start_area * 13 / 10))
xdotool click --repeat 6 --delay 80 4
measure_until 5 'v < start_area * 85 / 100' lit_now
check "wheel away x 6: the cube ends smaller than at the start ($start_area -> $v lit pixels)" \
    test "$v" -lt $((start_area * 85 / 100))

# ---- a right drag moves the scene ------------------------------------------------------
# 150 pixels are 2 units, some 200 pixels on the screen at this distance.

read -r x0 y0 <<<"$(centroid_now)"
drag 3 $((cw / 2 - 75)) $((ch / 2)) 10 15
measure_until 5 'v > x0 + 100' centroid_x_now
read -r x1 y1 <<<"$(centroid_now)"
check "a right drag of 150 pixels to the right moves the cube right (centre of the lit area x $x0 -> $x1)" \
    test "$x1" -gt $((x0 + 100))
check "and not up or down (y $y0 -> $y1)" test "$y1" -ge $((y0 - 25)) -a "$y1" -le $((y0 + 25))
# Every key press draws a frame: the release must have kept the offset, not
# just left the last drag frame on the screen.
shoot "$wid" "$workdir/moved-a.png"
check "the demo draws the frames of two key presses" drawn
shoot "$wid" "$workdir/moved-b.png"
changed=$(pixels_changed "$workdir/moved-a.png" "$workdir/moved-b.png" "$cw" "$ch" 0 0)
check "the moved cube stays put in the next frames, and no spin ($changed pixels changed)" test "$changed" -le 20

drag 3 $((cw / 2 + 75)) $((ch / 2)) -10 15
measure_until 5 'v < x0 + 15' centroid_x_now
drawn
x2=$(centroid_x_now)
check "a second drag back by as much returns it to where it was, next frame included (x $x0 -> $x1 -> $x2)" \
    test "$x2" -ge $((x0 - 15)) -a "$x2" -le $((x0 + 15))

# ---- the arrow keys move the scene as a right drag does ------------------------------
# A press is a tenth of a unit: ten presses of Right go half as far as the
# drag of 2 units above, and ten of Left come back; Up moves it up.

type_keys --repeat 10 --repeat-delay 30 Right
drawn
read -r x3 y3 <<<"$(centroid_now)"
half=$(((x1 - x0) / 2))
check "Right x 10 moves the cube right half as far as the 150-pixel drag ($x0 -> $x3, the drag $x0 -> $x1)" \
    test "$x3" -ge $((x0 + half - 15)) -a "$x3" -le $((x0 + half + 15))
check "and not up or down (y $y0 -> $y3)" test "$y3" -ge $((y0 - 15)) -a "$y3" -le $((y0 + 15))
type_keys --repeat 10 --repeat-delay 30 Left Up
drawn
read -r x4 y4 <<<"$(centroid_now)"
check "Left x 10 brings it back (x $x0 -> $x4)" test "$x4" -ge $((x0 - 15)) -a "$x4" -le $((x0 + 15))
check "and Up x 10 moves it up as far (y $y0 -> $y4)" test "$y4" -le $((y0 - half + 15)) -a "$y4" -ge $((y0 - half - 15))
type_keys --repeat 10 --repeat-delay 30 Down
drawn

# ---- a left drag turns the scene and may leave it spinning ----------------------------

shoot "$wid" "$workdir/turn-0.png"
at $((cw / 2 - 100)) $((ch / 2))
xdotool mousedown 1
for i in $(seq 10); do
    sleep 0.02
    at $((cw / 2 - 100 + 10 * i)) $((ch / 2))
done
# Once the last move is drawn nothing changes while the pointer rests.
measure_until 10 'v <= 20' changes_in 0.3
shoot "$wid" "$workdir/turn-1.png"
changed=$(changed_between "$workdir/turn-0.png" "$workdir/turn-1.png")
check "a left drag of 100 pixels turns the cube ($changed centre pixels changed)" test "$changed" -gt 1000
v=$(changes_in 0.5)
check "while the button is held and the pointer rests the cube stands still ($v changed in 0.5 s)" test "$v" -le 20

# Moving again and letting go right after the last move: the spin goes on at
# that movement's speed, undamped.
for i in 1 2 3; do
    sleep 0.02
    at $((cw / 2 + 10 * i)) $((ch / 2))
done
xdotool mouseup 1
measure_until 10 'v > 1000' changes_in 0.3
check "let go while moving, the cube spins ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000
sleep 1
v=$(changes_in 0.3)
check "and keeps spinning a second later ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000

key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
