#!/usr/bin/env bash
# The ways a user's session ends, and the faults it meets at start: every exit
# is clean (exit code 0, and on the sanitized build no report), whatever input
# is still queued and whatever box is open; without a display or without a
# usable OpenGL the program says so and behaves.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# No report of the sanitizers in the demo's output (empty on other builds).
no_report() { ! grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$workdir/demo.log"; }

# A storm of wheel input over the window, still queued when the end comes.
storm() { xdotool mousemove --window "$1" 400 200 click --repeat 300 --delay 1 5 >/dev/null 2>&1 & }

end_by() {  # end_by HOW WINDOW
    case $1 in
    Esc) key "$2" Escape ;;
    SIGTERM) kill -TERM "$demo_pid" ;;
    SIGINT) kill -INT "$demo_pid" ;;
    SIGHUP) kill -HUP "$demo_pid" ;;    # the terminal it was started from closed
    SIGQUIT) kill -QUIT "$demo_pid" ;;
    SIGTERM-twice) kill -TERM "$demo_pid"; sleep 0.05; kill -TERM "$demo_pid" 2>/dev/null ;;
    close) wmctrl -i -c "$2" ;;
    esac
}

for how in Esc SIGTERM SIGINT SIGHUP SIGQUIT SIGTERM-twice close; do
    for run in 1 2 3; do
        start_demo
        if ! wid=$(wait_window '^Vexlor, OpenGL '); then
            fail "$how during a wheel storm, run $run: the window appears"
            stop_demo
            continue
        fi
        storm "$wid"
        storm_pid=$!
        sleep 0.1
        storming=no
        kill -0 "$storm_pid" 2>/dev/null && storming=yes
        end_by "$how" "$wid"
        wait_demo_exit
        kill "$storm_pid" 2>/dev/null
        wait "$storm_pid" 2>/dev/null
        check "$how during a wheel storm, run $run: the storm was still going when the end came" test "$storming" = yes
        check "$how during a wheel storm, run $run: exit code 0 (got $exit_code)" test "$exit_code" -eq 0
        check "$how during a wheel storm, run $run: no sanitizer report" no_report
    done
done

# The information box keeps the program alive: behind it the cube turns and
# the window repaints, while a click on the window is not the window's (it
# would stop the spin) but brings the box up with the keyboard; Enter,
# typed as the user types it, closes it. Then a termination request while it
# is open.
spins() {  # spins WHAT: two shots of the window 0.4 s apart differ
    shoot "$wid" "$workdir/s1.png"
    sleep 0.4
    shoot "$wid" "$workdir/s2.png"
    changed=$(pixels_changed "$workdir/s1.png" "$workdir/s2.png" "$cw" "$ch" 0 0)
    check "$1 ($changed pixels changed in 0.4 s)" test "$changed" -gt 500
}
start_demo
wid=$(wait_window '^Vexlor, OpenGL ')
read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
# The box covers the middle of its owner: the arrows first move the cube
# (2.5 units, some 250 pixels) to the right, where much of it stays in view.
key "$wid" --repeat 25 Right
key "$wid" F1
if box=$(wait_window '^TVexlor$'); then
    check_keyboard "the box has the keyboard" "$box"
    spins "behind the open information box the cube turns"
    pointer_to "$wid" 20 20
    xdotool click 1
    check_keyboard "after a click on the window the box still has the keyboard" "$box"
    type_keys Return
    check "Enter closes the box" window_gone "$box"
    spins "the click made while the box was open changed nothing: the spin goes on"
else
    fail "F1 opens the information box"
fi
key "$wid" F1
if box=$(wait_window '^TVexlor$'); then
    kill -TERM "$demo_pid"
    start=$(date +%s%N)
    wait_demo_exit
    ms=$((($(date +%s%N) - start) / 1000000))
    check "SIGTERM with the box open ends the program within 3 s with 0 (got $exit_code after $ms ms)" \
        test "$exit_code" -eq 0 -a "$ms" -lt 3000
    check "SIGTERM with the box open: no sanitizer report" no_report
else
    fail "F1 opens the information box"
    stop_demo
fi

# An ending signal while a slow picture is read: a 16384 x 16384 BMP of 16-bit
# pixels (512 MB of zeros in a sparse file) takes seconds to decode. One second
# in, the signal ends the program within a second, with 0 and not a word.
slow=$workdir/slow/slow.bmp
mkdir -p "$workdir/slow"
python3 - "$slow" <<'PY'
import struct, sys
width = height = 16384
stride = width * 2
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 16, 0, stride * height, 2835, 2835, 0, 0)
size = 14 + len(info) + stride * height
with open(sys.argv[1], 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', size, 0, 0, 14 + len(info)) + info)
    f.truncate(size)
PY
for signal in TERM INT HUP; do
    start_demo "$workdir/slow" "$slow"
    sleep 1
    kill "-$signal" "$demo_pid"
    start=$(date +%s%N)
    wait_demo_exit 5
    ms=$((($(date +%s%N) - start) / 1000000))
    check "SIG$signal 1 s into reading a slow picture ends the program within 1 s with 0 (got $exit_code after $ms ms)" \
        test "$exit_code" -eq 0 -a "$ms" -lt 1000
    check "SIG$signal while reading a slow picture: nothing said ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))" \
        test ! -s "$workdir/demo.log"
done

# No display: one line that names the display tried, a non-zero exit at once.
no_display() {  # no_display WHAT ENV... [-- ARGS...]
    local what=$1 start ms code lines
    local environment=() arguments=()
    shift
    while (($#)); do
        if [[ $1 == -- ]]; then
            shift
            arguments=("$@")
            break
        fi
        environment+=("$1")
        shift
    done
    start=$(date +%s%N)
    env "${environment[@]}" "$VEXLOR" "${arguments[@]}" >"$workdir/out.log" 2>"$workdir/err.log"
    code=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    lines=$(wc -l <"$workdir/err.log")
    check "$what: a non-zero exit within a second (got $code after $ms ms)" test "$code" -ne 0 -a "$ms" -lt 1000
    check "$what: one line on standard error naming the display ($(head -c 200 "$workdir/err.log"))" \
        bash -c "[[ $lines -eq 1 ]] && grep -q 'DISPLAY' '$workdir/err.log'"
}
no_display "DISPLAY=:199" DISPLAY=:199
no_display "no DISPLAY" -u DISPLAY
# The slow picture's reading starts before the window system: without a
# display it is let go, and the program still ends at once with its one line.
no_display "no display, a slow picture named" DISPLAY=:199 -- "$slow"

# No usable OpenGL: the three construction messages in order, each taking
# the keyboard as it opens, then the empty window, and Esc ends it.
(cd "$workdir/run" && exec env SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 "$VEXLOR" >"$workdir/demo.log" 2>&1) &
demo_pid=$!
boxes=0
for _ in 1 2 3; do
    box=$(wait_window '^vexlor$') || break
    wait_until 5 has_keyboard "$box" || break
    boxes=$((boxes + 1))
    type_keys Return
    window_gone "$box" || break
done
check "without OpenGL three boxes come one after another, each with the keyboard (got $boxes)" test "$boxes" -eq 3
no_fourth_box() { ! wait_until 1 find_window '^vexlor$' >/dev/null; }
check "without OpenGL no fourth box follows" no_fourth_box
if wid=$(wait_window '^Vexlor, OpenGL $'); then
    pass "without OpenGL the window opens, its caption without a version"
    key "$wid" Escape
    wait_demo_exit
    check "without OpenGL Esc ends the program with 0 (got $exit_code)" test "$exit_code" -eq 0
    check "without OpenGL: no sanitizer report" no_report
else
    fail "without OpenGL the window opens, its caption without a version"
    stop_demo
fi

finish
