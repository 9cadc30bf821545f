#!/usr/bin/env bash
# The demo on Wayland (run inside scripts/with-wayland.sh): its window is
# shown, the cube carries the picture and spins, keys typed through a virtual
# keyboard reach it, and Esc ends it with exit code 0. sway tiles the window
# over the whole output, so the screen's middle is the cube's.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

for tool in grim wtype swaymsg convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

# One key through a fresh virtual keyboard. The pause lets the demo take in the
# new keyboard first: SDL 2.26 crashes when a keyboard appears with a key
# already down.
type_key() { wtype -s 300 -k "$1"; }

window_shown() { swaymsg -t get_tree | grep -q '"name": "Vexlor, OpenGL '; }

screen=$workdir/screen.png
read -r sw sh <<<"$(swaymsg -t get_outputs | awk -F'[:,]' '/"current_mode"/ {m = 1} m && /"width"/ {w = $2} m && /"height"/ {print w, $2; exit}')"
centre="160 160 $((sw / 2 - 80)) $((sh / 2 - 80))"

# The mean colour of a 12 x 12 patch near each bottom corner of the window
# (its top corners lie under the title bar) passes the arithmetic CONDITION of
# r, g and b.
bottom_corners_are() {
    local xy rgb r g b
    grim "$screen" || return 1
    for xy in "20 $((sh - 32))" "$((sw - 32)) $((sh - 32))"; do
        rgb=$(mean_rgb "$screen" 12 12 $xy) || return 1
        read -r r g b <<<"$rgb"
        (($1)) || return 1
    done
}

mkdir -p "$workdir/run"
cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
(cd "$workdir/run" && SDL_VIDEODRIVER=wayland exec "$VEXLOR" >"$workdir/demo.log" 2>&1) &
demo_pid=$!

if ! wait_until 15 window_shown; then
    fail "the window is shown"
    cat "$workdir/demo.log" >&2
    finish
fi
pass "the window is shown, titled 'Vexlor, OpenGL ...'"
sleep 0.5

grim "$workdir/a.png"
sleep 0.3
grim "$workdir/b.png"
sat=$(saturation "$workdir/a.png" $centre)
coloured=$(coloured_pixels "$workdir/a.png" "$sw" "$sh" 0 0)
check "the cube shows the picture (centre saturation $sat %, $coloured clearly coloured pixels)" \
    test "${sat:-0}" -ge 4 -a "${coloured:-0}" -gt 5000
changed=$(pixels_changed "$workdir/a.png" "$workdir/b.png" $centre)
check "the cube spins ($changed of 25600 centre pixels changed in 0.3 s)" test "$changed" -gt 1000
check "the background is black" bottom_corners_are 'r < 12 && g < 12 && b < 12'

type_key n
check "N typed through wtype shows the blue room" wait_until 5 bottom_corners_are 'b > 50 && r < 30 && g < 30'
type_key n
check "N again hides it" wait_until 5 bottom_corners_are 'r < 12 && g < 12 && b < 12'

type_key Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
((failures)) && cat "$workdir/demo.log" >&2

finish
