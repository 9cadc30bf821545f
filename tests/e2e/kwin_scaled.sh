#!/usr/bin/env bash
# The demo under KWin at scale 2 (run inside scripts/with-kwin.sh), which
# floats windows at the size they ask for: the window takes the resource's
# 870 x 500 in the desktop's units and draws them at the output's pixels, and
# a box draws its text at them too. KWin gives a client no virtual keyboard,
# pointer or screenshot, so what is read is the protocol: the sizes KWin
# configures (desktop units) and those of the buffers the program hands it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

scale=${VEXLOR_KWIN_SCALE:?the scale of the output}

# The last size KWin gave the toplevel of that title, "width height".
configured() {  # configured LOG TITLE
    awk -v title="\"$2\"" '
        /-> xdg_toplevel@[0-9]+\.set_title\(/ {
            split($0, a, "set_title\\("); t = substr(a[2], 1, length(a[2]) - 1)
            match($0, /xdg_toplevel@[0-9]+/); if (t == title) id = substr($0, RSTART, RLENGTH)
        }
        id != "" && index($0, " " id ".configure(") && !/-> / {
            split($0, a, ".configure\\("); split(a[2], s, ", ")
            if (s[1] + 0 > 0) size = s[1] " " s[2]
        }
        END {print size}' "$1"
}
made_buffer() {  # made_buffer LOG WIDTH HEIGHT: the program made a buffer of that size
    grep -q "create_buffer(new id wl_buffer@[0-9]*, 0, $2, $3," "$1"
}
pixels() { awk -v u="$1" -v s="$scale" 'BEGIN {printf "%d", u * s + 0.5}'; }

mkdir -p "$workdir/run"
cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
log=$workdir/protocol.log
(cd "$workdir/run" && WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland exec "$VEXLOR" >/dev/null 2>"$log") &
demo_pid=$!
if wait_until 15 grep -q 'set_title("Vexlor, OpenGL ' "$log"; then
    title=$(grep -o 'set_title("Vexlor, OpenGL [^"]*")' "$log" | tail -1)
    title=${title#set_title(\"}
    title=${title%\")}
    wait_until 5 eval '[[ -n $(configured "$log" "$title") ]]'
    sleep 1  # its frames at that size
    read -r w h <<<"$(configured "$log" "$title")"
    check "at $scale KWin gives the window the resource's 870x500 desktop units (${w:-none}x${h:-none})" \
        test "${w:-0}" -eq 870 -a "${h:-0}" -eq 500
    pw=$(pixels 870) ph=$(pixels 500)
    check "at $scale the window draws them at the output's pixels: a ${pw}x$ph buffer" made_buffer "$log" "$pw" "$ph"
else
    fail "at $scale the window is shown"
fi
stop_demo

# A picture that cannot be read: the box of start-up.
(cd "$workdir" && WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland exec "$VEXLOR" "$workdir/missing.bmp" >/dev/null 2>"$log") &
demo_pid=$!
if wait_until 15 eval '[[ -n $(configured "$log" vexlor) ]]'; then
    sleep 1
    read -r w h <<<"$(configured "$log" vexlor)"
    bw=$(pixels "$w") bh=$(pixels "$h")
    check "at $scale the box draws its ${w}x$h desktop units at the output's pixels: a ${bw}x$bh buffer" \
        made_buffer "$log" "$bw" "$bh"
else
    fail "at $scale the box of a picture that cannot be read is shown"
fi
kill -TERM "$demo_pid"
wait_demo_exit
check "at $scale an ending signal ends the demo with its box open, exit code 0 (got $exit_code)" test "$exit_code" -eq 0

finish
