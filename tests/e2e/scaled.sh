#!/usr/bin/env bash
# The demo on a scaled Wayland output (run inside scripts/with-wayland.sh), at
# each scale of VEXLOR_SCALES (default "1 2"; the first is the reference):
# - the window is made at the resource's 870 x 500 in the desktop's units, and
#   its GL drawable has the output's pixels: the buffers the program hands the
#   compositor, as the protocol log shows them, are the window's size in the
#   desktop's units times the scale, and the cube is drawn in their middle;
# - the picture on the screen has detail at the output's single pixel: it is
#   not drawn small and doubled;
# - the information box is as large on the screen as at the reference scale,
#   draws its text at the output's pixels (its buffers, and the picture), and
#   takes a click on its button where that is on the screen;
# - a left drag over half the window turns the scene 127 degrees (5 pixels of
#   the client area a degree, and the client area counted in the output's
#   pixels), as at the reference scale: the example program, which shows the
#   camera in its title, reads the turn out.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

for tool in grim wtype swaymsg convert python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
EXAMPLE=${VEXLOR_EXAMPLE:?path of the octahedron example}
here=$(cd "$(dirname "$0")" && pwd)
read -ra scales <<<"${VEXLOR_SCALES:-1 2}"
# Where the screenshots are kept for a person to look at; none: not kept.
shots=${VEXLOR_SHOTS:-}

type_key() { wtype -s 300 -k "$1"; }  # see wayland.sh

# The sway tree's node of the program with that process id (or, with a name,
# the node of that title), as "x y width height name": the content's place and
# size in the desktop's units.
node_of() {  # node_of PID [NAME]
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []): yield from nodes(c)
pid, name = int(sys.argv[1]), (sys.argv[2] if len(sys.argv) > 2 else None)
for n in nodes(json.load(sys.stdin)):
    if n.get("pid") == pid and n.get("type") in ("con", "floating_con") and (name is None or n.get("name") == name):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n.get("name") or "")
        break' "$@"
}

# Two readings 0.3 s apart agree (5 s at most); sets nx ny nw nh.
settle_node() {  # settle_node PID [NAME]
    local before now
    before=$(node_of "$@")
    for _ in $(seq 16); do
        sleep 0.3
        now=$(node_of "$@")
        [[ -n $now && $now == "$before" ]] && break
        before=$now
    done
    read -r nx ny nw nh _ <<<"$now"
}

title_of() { local t; t=$(node_of "$1") && echo "${t#* * * * }"; }

# The sizes of the buffers the program handed the compositor, from line FROM
# of the protocol log on (default the first), one "width height" a line.
buffers() {  # buffers LOG [FROM]
    tail -n "+${2:-1}" "$1" | grep -o 'create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' | awk -F', ' '{print $3, $4}'
}
newest_buffer() { buffers "$1" | tail -1; }

pixels_of() { awk -v u="$1" -v s="$2" 'BEGIN {printf "%d", u * s + (u >= 0 ? 0.5 : -0.5)}'; }  # as SDL sizes buffers

# Whether the picture has detail at each of the output's pixels, in per cent:
# how much neighbouring pixels differ, summed over every second (and every
# third) column and row, the least of those sums against the greatest. About
# 100 for a picture drawn at the output's pixels; near 0 for one drawn smaller
# and enlarged to them, in which every second (at 2) or third (at 1.5) pixel
# of a row is a copy of its neighbour.
detail_at_each_pixel() {  # detail_at_each_pixel FILE
    local size
    size=$(identify -format '%w %h' "$1") || return 1
    convert "$1" -colorspace Gray -depth 8 gray:- | python3 -c '
import sys
w, h = map(int, sys.argv[1:3])
p = sys.stdin.buffer.read()
least = 100
for period in (2, 3):
    rows, columns = [0] * period, [0] * period
    for y in range(h):
        for x in range(w):
            if x + 1 < w: columns[x % period] += abs(p[y * w + x] - p[y * w + x + 1])
            if y + 1 < h: rows[y % period] += abs(p[y * w + x] - p[(y + 1) * w + x])
    for sums in (rows, columns):
        least = min(least, 100 * min(sums) // max(1, max(sums)))
print(least)' $size
}

keep_shot() { [[ -n $shots ]] && mkdir -p "$shots" && cp "$1" "$shots/$2"; }

# ---- the pointer -------------------------------------------------------------------

pointer_pid=
start_pointer() {
    coproc POINTER { exec python3 "$here/wl_pointer.py"; }
    pointer_pid=$POINTER_PID
}
pointer() {  # pointer COMMAND...: one command, once the compositor has it
    echo "$*" >&"${POINTER[1]}" && read -r -t 5 -u "${POINTER[0]}" _
}
stop_pointer() {
    [[ -n $pointer_pid ]] || return 0
    exec {POINTER[1]}>&- 2>/dev/null
    wait "$pointer_pid" 2>/dev/null
    pointer_pid=
}
trap 'stop_pointer; stop_demo; rm -rf "$workdir"' EXIT

# The output's size in the desktop's units: "width height".
layout_size() {
    swaymsg -t get_outputs | python3 -c 'import json, sys; r = json.load(sys.stdin)[0]["rect"]; print(r["width"], r["height"])'
}

# The camera's phi in the example's title, once the title shows the camera.
phi_in_title() {
    local t
    t=$(title_of "$demo_pid") || return 1
    [[ $t =~ Phi=(-?[0-9]+) ]] || return 1
    echo "${BASH_REMATCH[1]}"
}
phi_is_not() { local p; p=$(phi_in_title) && [[ $p != "$1" ]]; }

# Sets turn to the turn of a left drag over half the window's width, read from
# the example's title: the press a quarter in from the left, a first move of
# one unit (the title shows the camera from the first move on), then on by
# half the width. (Not in a subshell: the pointer's pipes stay in this one.)
half_window_turn() {
    local lw lh x0 y half phi0 phi1 i
    turn=
    (cd "$workdir" && SDL_VIDEODRIVER=wayland exec "$EXAMPLE" >"$workdir/example.log" 2>&1) &
    demo_pid=$!
    wait_until 15 node_of "$demo_pid" >/dev/null || { echo "the example's window is not shown" >&2; return 1; }
    settle_node "$demo_pid"
    type_key s  # the spin stops
    read -r lw lh <<<"$(layout_size)"
    x0=$((nx + nw / 4)) y=$((ny + nh / 2)) half=$((nw / 2))
    pointer move "$x0" "$y" "$lw" "$lh"
    pointer wait 300
    pointer press
    pointer wait 100
    pointer move $((x0 + 1)) "$y" "$lw" "$lh"
    wait_until 5 phi_in_title >/dev/null || { echo "no camera in the title: $(title_of "$demo_pid")" >&2; return 1; }
    sleep 0.3
    phi0=$(phi_in_title)
    for i in $(seq 10); do
        pointer move $((x0 + 1 + half * i / 10)) "$y" "$lw" "$lh"
        pointer wait 20
    done
    wait_until 5 phi_is_not "$phi0"
    sleep 0.3
    phi1=$(phi_in_title)
    pointer release
    type_key Escape
    wait_demo_exit
    turn=$(((phi1 - phi0 + 360) % 360))
}

# ---- each scale ----------------------------------------------------------------------

start_pointer
pointer wait 0 || { echo "SKIP: no virtual pointer here" >&2; exit 77; }
mkdir -p "$workdir/run"
cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
reference_turn= reference_box=

for scale in "${scales[@]}"; do
    echo "== output at scale $scale"
    swaymsg output HEADLESS-1 scale "$scale" >/dev/null
    log=$workdir/protocol-$scale.log
    (cd "$workdir/run" && WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland exec "$VEXLOR" >/dev/null 2>"$log") &
    demo_pid=$!
    if ! wait_until 15 node_of "$demo_pid" >/dev/null; then
        fail "at $scale the window is shown"
        continue
    fi
    settle_node "$demo_pid"
    read -r fw fh <<<"$(buffers "$log" | head -1)"
    rw=$(pixels_of 870 "$scale") rh=$(pixels_of 500 "$scale")
    # (A pixel more at 1.5, where the compositor's scale is 1280 / 853.)
    check "at $scale the window is made as large as the resource says, 870x500 desktop units: ${rw}x$rh pixels (its first buffer: ${fw:-none}x${fh:-none})" \
        test $((${fw:-0} - rw)) -ge 0 -a $((${fw:-0} - rw)) -le 1 -a $((${fh:-0} - rh)) -ge 0 -a $((${fh:-0} - rh)) -le 1
    read -r bw bh <<<"$(newest_buffer "$log")"
    ew=$(pixels_of "$nw" "$scale") eh=$(pixels_of "$nh" "$scale")
    check "at $scale the GL drawable is the window's ${nw}x$nh units in the output's pixels, ${ew}x$eh (the program's buffers: ${bw:-none}x${bh:-none})" \
        test "${bw:-0}" -eq "$ew" -a "${bh:-0}" -eq "$eh"

    shot=$workdir/window-$scale.png
    grim -g "$nx,$ny ${nw}x$nh" "$shot"
    keep_shot "$shot" "window-$scale.png"
    read -r sw sh <<<"$(identify -format '%w %h' "$shot")"
    # A fractional scale puts a whole number of units on a part pixel of the
    # output: the screenshot may be a pixel short of the buffer.
    check "at $scale the screenshot of the window has the output's pixels (${sw}x$sh)" \
        test $((ew - sw)) -ge 0 -a $((ew - sw)) -le 1 -a $((eh - sh)) -ge 0 -a $((eh - sh)) -le 1
    # The viewport is the whole drawable: the cube is in the middle of it.
    read -r cx cy <<<"$(lit_centroid "$shot")"
    check "at $scale the cube is drawn in the middle of the window (its centre at $cx,$cy of ${sw}x$sh)" \
        test $(((cx - sw / 2) * 100 / sw)) -ge -8 -a $(((cx - sw / 2) * 100 / sw)) -le 8 \
        -a $(((cy - sh / 2) * 100 / sh)) -ge -8 -a $(((cy - sh / 2) * 100 / sh)) -le 8
    cube=$workdir/cube-$scale.png
    convert "$shot" -crop "$((sw / 3))x$((sh / 3))+$((sw / 3))+$((sh / 3))" +repage "$cube"
    detail=$(detail_at_each_pixel "$cube")
    check "at $scale the cube has detail at each of the output's pixels (detail $detail %, a picture enlarged from fewer pixels near 0)" \
        test "${detail:-0}" -ge 60

    # The information box: as large on the screen as at the reference scale
    # (within what the font's hinting makes of a size, a few per cent), drawn
    # at the output's pixels.
    logged=$(wc -l <"$log")
    type_key F1
    if wait_until 5 node_of "$demo_pid" TVexlor >/dev/null; then
        settle_node "$demo_pid" TVexlor
        read -r xw xh <<<"$(buffers "$log" "$logged" | grep -v "^$bw $bh\$" | tail -1)"
        ew=$(pixels_of "$nw" "$scale") eh=$(pixels_of "$nh" "$scale")
        check "at $scale the box draws the output's pixels, ${ew}x$eh for its ${nw}x$nh units (its buffers: ${xw:-none}x${xh:-none})" \
            test "${xw:-0}" -eq "$ew" -a "${xh:-0}" -eq "$eh"
        box=$workdir/box-$scale.png
        grim -g "$nx,$ny ${nw}x$nh" "$box"
        keep_shot "$box" "box-$scale.png"
        if [[ -z $reference_box ]]; then
            reference_box="$nw $nh"
        else
            read -r rw rh <<<"$reference_box"
            check "at $scale the box is as large as at ${scales[0]} (${nw}x$nh units, ${rw}x$rh there)" \
                test $((nw * 100)) -ge $((rw * 94)) -a $((nw * 100)) -le $((rw * 106)) \
                -a $((nh * 100)) -ge $((rh * 94)) -a $((nh * 100)) -le $((rh * 106))
        fi
        detail=$(detail_at_each_pixel "$box")
        check "at $scale the box's text has detail at each of the output's pixels (detail $detail %)" \
            test "${detail:-0}" -ge 60
        # Its button, 88 x 28 units at the band's right end (20 units in, 11
        # up), takes a click where it is on the screen.
        read -r lw lh <<<"$(layout_size)"
        pointer move $((nx + nw - 20 - 44)) $((ny + nh - 11 - 14)) "$lw" "$lh"
        pointer wait 300
        pointer press
        pointer wait 100
        pointer release
        check "at $scale a click on its OK button dismisses the box" wait_until 5 eval '! node_of "$demo_pid" TVexlor | grep -q .'
    else
        fail "at $scale F1 shows the information box"
    fi

    type_key Escape
    wait_demo_exit
    check "at $scale Esc ends the demo with exit code 0 (got $exit_code)" test "$exit_code" -eq 0

    half_window_turn
    expected=$(awk -v w="$bw" 'BEGIN {printf "%.1f", w / 2 / 5}')
    check "at $scale a drag over half the window turns the scene 127 +- 2 degrees (${turn:-no} degrees; half the client area's $bw pixels, 5 a degree: $expected)" \
        test -n "$turn" -a "${turn:-0}" -ge 125 -a "${turn:-0}" -le 129
    if [[ -z $reference_turn ]]; then
        reference_turn=${turn:-}
    else
        check "at $scale the drag turns as far as at ${scales[0]} ($turn and $reference_turn degrees)" \
            test -n "$turn" -a $((${turn:-0} - ${reference_turn:-0})) -ge -2 -a $((${turn:-0} - ${reference_turn:-0})) -le 2
    fi
done

finish
