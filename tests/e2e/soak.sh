#!/usr/bin/env bash
# A minute of rough use: a storm of mouse moves, drags, wheel steps, key
# presses and resizes. Resident memory must not grow after the warm-up, the
# window must still answer, and Esc must still end the program with 0.
#   VEXLOR_SOAK_SECONDS (default 60) sets the length.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

seconds=${VEXLOR_SOAK_SECONDS:-60}
warmup=$((seconds / 4))

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$demo_pid/status" 2>/dev/null || echo 0; }

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
focus "$wid"
read -r cx cy cw ch <<<"$(settled_client_geometry "$wid")"

# One round of the storm: a burst of moves with a button held, wheel steps,
# a few keys and, now and then, a resize or a maximise and restore.
storm_round() {
    local round=$1 x y moves=() i
    for i in $(seq 40); do
        x=$((cx + 20 + (RANDOM % (cw - 40))))
        y=$((cy + 20 + (RANDOM % (ch - 40))))
        moves+=(mousemove "$x" "$y")
    done
    xdotool mousemove $((cx + cw / 2)) $((cy + ch / 2)) mousedown 1 "${moves[@]:0:40}" mouseup 1 \
        mousedown 3 "${moves[@]:40:40}" mouseup 3 click 4 click 4 click 5 click 5 2>/dev/null
    xdotool key --delay 5 "$((RANDOM % 8))" equal minus plus KP_Add KP_Subtract n b a m t Left Up Right Down q \
        "$((RANDOM % 8))" 2>/dev/null
    if ((round % 10 == 0)); then
        xdotool windowsize "$wid" $((500 + RANDOM % 400)) $((300 + RANDOM % 200)) 2>/dev/null
    fi
    if ((round % 25 == 0)); then
        xdotool key Return sleep 0.2 key Return 2>/dev/null
    fi
}

start=$SECONDS
round=0
baseline=0
peak_after_warmup=0
while ((SECONDS - start < seconds)); do
    kill -0 "$demo_pid" 2>/dev/null || break
    storm_round $((++round))
    rss=$(rss_kib)
    if ((SECONDS - start >= warmup)); then
        ((baseline == 0)) && baseline=$rss
        ((rss > peak_after_warmup)) && peak_after_warmup=$rss
    fi
done
final=$(rss_kib)
echo "rounds $round; resident after warm-up ${baseline} KiB, peak ${peak_after_warmup} KiB, final ${final} KiB"

check "the program survives the storm" kill -0 "$demo_pid"
check "the storm ran past the warm-up ($round rounds, resident ${baseline} KiB then)" test "$baseline" -gt 0
# Memory may wobble with the window's size; it must not climb.
check "resident memory does not grow after the warm-up (${baseline} -> ${final} KiB)" \
    test $((final - baseline)) -lt $((baseline / 20 + 8192))

# Still answering, whatever the storm left switched: Enter maximises and
# restores the window.
xdotool windowsize "$wid" 868 475
wait_until 5 is_restored "$wid"
key "$wid" Return
check "the window still answers (Enter maximises)" wait_until 5 is_maximised "$wid"
key "$wid" Return
check "and Enter restores" wait_until 5 is_restored "$wid"

key "$wid" Escape
wait_demo_exit
check "Esc still ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
finish
