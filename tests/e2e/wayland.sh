#!/usr/bin/env bash
# The demo on Wayland (run inside scripts/with-wayland.sh): its window is
# shown, the cube carries the picture and spins, keys typed through a virtual
# keyboard reach it and its information box, and Esc ends it with exit code 0.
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

# "x y width height" of the demo window's content on the screen: sway tiles
# the window over the output, below its title bar and inside its border.
window_picture() {
    swaymsg -t get_tree | awk -F'[:,]' '
        /^ *"[a-z_]+": \{/ {key = $1; gsub(/[ "]/, "", key)}
        /^ *"(x|y|width|height)":/ {f = $1; gsub(/[ "]/, "", f); v[key "." f] = $2 + 0}
        /"name": "Vexlor, OpenGL / {
            print v["rect.x"] + v["window_rect.x"], v["rect.y"] + v["window_rect.y"],
                  v["window_rect.width"], v["window_rect.height"]
            exit
        }'
}

# Two readings of it 0.3 s apart agree (5 s at most); sets px py pw ph.
settle_window() {
    local before now
    before=$(window_picture)
    for _ in $(seq 16); do
        sleep 0.3
        now=$(window_picture)
        [[ -n $now && $now == "$before" ]] && break
        before=$now
    done
    read -r px py pw ph <<<"$now"
}

shoot_window() { grim -g "$px,$py ${pw}x$ph" "$1"; }  # shoot_window FILE

# The mean colour of a 12 x 12 patch in each bottom corner of the window's
# content passes the arithmetic CONDITION of r, g and b.
bottom_corners_are() {
    local xy rgb r g b
    shoot_window "$screen" || return 1
    for xy in "0 $((ph - 12))" "$((pw - 12)) $((ph - 12))"; do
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
settle_window
echo "the window's content: ${pw}x$ph at $px,$py"
# 160 x 160 pixels in the middle: inside the cube in every orientation.
centre="160 160 $((pw / 2 - 80)) $((ph / 2 - 80))"

shoot_window "$workdir/a.png"
sleep 0.3
shoot_window "$workdir/b.png"
sat=$(saturation "$workdir/a.png" $centre)
coloured=$(coloured_pixels "$workdir/a.png" "$pw" "$ph" 0 0)
check "the cube shows the picture (centre saturation $sat %, $coloured clearly coloured pixels)" \
    test "${sat:-0}" -ge 4 -a "${coloured:-0}" -gt 5000
changed=$(pixels_changed "$workdir/a.png" "$workdir/b.png" $centre)
check "the cube spins ($changed of 25600 centre pixels changed in 0.3 s)" test "$changed" -gt 1000
check "the background is black" bottom_corners_are 'r < 12 && g < 12 && b < 12'

type_key n
check "N typed through wtype shows the blue room" wait_until 5 bottom_corners_are 'b > 50 && r < 30 && g < 30'
type_key n
check "N again hides it" wait_until 5 bottom_corners_are 'r < 12 && g < 12 && b < 12'

box_shown() { swaymsg -t get_tree | grep -q '"name": "TVexlor"'; }
# node_is NAME CONDITION: a Python test of the sway tree's node of that name, n.
node_is() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(n, floating=False):
    yield n, floating
    for c in n.get("nodes", []): yield from nodes(c, floating)
    for c in n.get("floating_nodes", []): yield from nodes(c, True)
name, condition = sys.argv[1:]
found = [(n, f) for n, f in nodes(json.load(sys.stdin)) if n.get("name") == name]
sys.exit(0 if found and all(eval(condition, {"n": n, "floating": f}) for n, f in found) else 1)' "$1" "$2"
}
type_key F1
check "F1 shows the information box, a window titled TVexlor" wait_until 5 box_shown
check "the box floats over its owner, with the keyboard" wait_until 5 node_is TVexlor 'floating and n["focused"]'
type_key Return
check "Return dismisses it" wait_until 5 eval '! box_shown'

type_key Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
((failures)) && cat "$workdir/demo.log" >&2

# A picture that cannot be read: its box first, then the window, drawing.
# The box, which has no owner to float over, floats at its own size in the
# middle of the 1280 x 1024 output, as libdecor tells sway and as SDL's own
# frame path does (a user's SDL_VIDEO_WAYLAND_PREFER_LIBDECOR=0); the demo
# with libdecor goes on.
start_box_shown() { swaymsg -t get_tree | grep -q '"name": "vexlor"'; }
start_box_floats='(floating and n["rect"]["width"] < 600 and n["rect"]["height"] < 300
    and abs(n["rect"]["x"] + n["rect"]["width"] / 2 - 640) <= 2
    and abs(n["rect"]["y"] + n["rect"]["height"] / 2 - 512) <= 2)'
for frames in sdl libdecor; do
    prefer=$([[ $frames == libdecor ]] && echo 1 || echo 0)
    (cd "$workdir" && SDL_VIDEO_WAYLAND_PREFER_LIBDECOR=$prefer SDL_VIDEODRIVER=wayland exec "$VEXLOR" \
        "$workdir/missing.bmp" >"$workdir/demo.log" 2>&1) &
    demo_pid=$!
    check "frames by $frames: a picture that cannot be read: its box is shown" wait_until 15 start_box_shown
    check "frames by $frames: that box floats at its size in the middle of the screen" \
        wait_until 5 node_is vexlor "$start_box_floats"
    [[ $frames == sdl ]] && stop_demo
done
check "that box has the keyboard" wait_until 5 node_is vexlor 'n["focused"]'
type_key Return
check "after the box the window is shown" wait_until 5 window_shown
settle_window
shoot_window "$workdir/c.png"
read -r r g b <<<"$(mean_rgb "$workdir/c.png" 80 80 $((pw / 2 - 40)) $((ph / 2 - 40)))"
check "after the box the cube is drawn, a bright grey in the middle ($r $g $b)" test "${r:-0}" -ge 120
type_key Escape
wait_demo_exit
check "Esc ends it with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
