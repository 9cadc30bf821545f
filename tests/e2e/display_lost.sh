#!/usr/bin/env bash
# The display goes away under the demo: the X server ends (a logout, an SSH
# session dropped, a crash) or the Wayland compositor does. Whatever the
# moment, the demo must end within 3 s with exit code 1 and one line: that the
# display was lost, or, when the server went before the demo reached it, that
# none could be opened. Never a crash, never a word of Xlib's own.
#
# X11 early: the server is killed (SIGKILL and SIGTERM in turn) at moments
# spread evenly over the demo's first 2 s, several sessions at once; the
# tries are counted by how they ended. X11 and Wayland running: the server or
# the compositor ends while the demo spins, and while its F1 box is open.
# Not run inside scripts/with-x.sh: it makes (and ends) a session per try.
#   display_lost.sh   (VEXLOR, VEXLOR_TEXTURE as for the other scripts;
#                      VEXLOR_LOST_TRIES, default 10, tries of each running
#                      case; VEXLOR_EARLY_TRIES, default 100, early ones;
#                      VEXLOR_STUCK_SWAP, the preload of the stuck case, which
#                      is left out without it; VEXLOR_LOST_MUTTER_TRIES,
#                      default 0, tries with mutter ended)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
tries=${VEXLOR_LOST_TRIES:-10}
early_tries=${VEXLOR_EARLY_TRIES:-100}

# A fresh X session of its own: Xvfb and openbox; sets x_pid, wm_pid, DISPLAY.
x_session() {
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
    x_pid=$!
    read -r -t 20 -u "$fd" display || return 1
    exec {fd}>&-
    export DISPLAY=":$display"
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# The demo's standard error is one line that says the display was lost.
one_line_about_the_display() {
    [[ $(wc -l <"$workdir/demo.log") == 1 ]] && grep -q '^vexlor: the display was lost' "$workdir/demo.log"
}

report() {  # report CASE TRY
    check "$1, try $2: ends within 3 s (code $exit_code after ${took}/10 s)" test "$exit_code" != 124
    check "$1, try $2: a non-zero exit code" test "$exit_code" != 0
    check "$1, try $2: one line about the display ($(head -c 300 "$workdir/demo.log" | tr '\n' '|'))" \
        one_line_about_the_display
}

x11_try() {  # x11_try CASE TRY [f1]
    x_session || { fail "$1: no X session"; return; }
    start_demo
    if ! id=$(wait_window '^Vexlor, OpenGL '); then
        fail "$1, try $2: no demo window"
    else
        if [[ ${3:-} == f1 ]]; then
            key "$id" F1
            wait_window '^TVexlor$' >/dev/null || fail "$1, try $2: the F1 box did not open"
        fi
        # A moment of the spin that differs from try to try; the server gets
        # SIGTERM and SIGKILL in turn.
        sleep "0.$((2 + $2 % 8))"
        kill "-$( (($2 % 2)) && echo TERM || echo KILL)" "$x_pid"
        wait_demo_exit 3
        report "$1" "$2"
    fi
    stop_demo
    kill "$wm_pid" "$x_pid" 2>/dev/null
    wait "$wm_pid" "$x_pid" 2>/dev/null
}

# How one early try ended: "one line" (code 1 and the one line), "crash"
# (a signal), "hang", or what else it printed and returned.
early_outcome() {  # early_outcome CODE LOG
    local code=$1 log=$2
    if ((code == 124)); then echo "hang"
    elif ((code > 128)); then echo "crash (signal $((code - 128)))"
    elif ((code == 1)) && [[ $(wc -l <"$log") == 1 ]] &&
        grep -Eq '^vexlor: (the display was lost|cannot open a display) \(' "$log"; then echo "one line"
    else echo "code $code: $(head -c 200 "$log" | tr '\n' '|')"
    fi
}

# One early try in a session of its own, in its own folder: the X server is
# killed with SIGNAL DELAY milliseconds after the demo was started.
early_try() {  # early_try DELAY SIGNAL DIR
    local delay=$1 signal=$2 dir=$3 fd display x wm demo code=124
    mkdir -p "$dir"
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    x=$!
    if ! read -r -t 20 -u "$fd" display; then
        echo "no X server" >"$dir/outcome"
        return
    fi
    exec {fd}>&-
    DISPLAY=":$display" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    DISPLAY=":$display" wait_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
    cp "$VEXLOR_TEXTURE" "$dir/tekstura.bmp"
    (cd "$dir" && DISPLAY=":$display" exec "$VEXLOR" >"$dir/demo.log" 2>&1) &
    demo=$!
    sleep "$(awk -v ms="$delay" 'BEGIN {print ms / 1000}')"
    kill "-$signal" "$x"
    for _ in $(seq 30); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$demo" 2>/dev/null; then
        # Where a hung demo stands, for the report (where gdb is installed).
        command -v gdb >/dev/null &&
            timeout 20 gdb -p "$demo" -batch -ex 'thread apply all bt' >"$dir/stacks" 2>&1
        kill -KILL "$demo"
        wait "$demo" 2>/dev/null
    else
        wait "$demo"
        code=$?
    fi
    kill "$wm" "$x" 2>/dev/null
    wait "$wm" "$x" 2>/dev/null
    early_outcome "$code" "$dir/demo.log" >"$dir/outcome"
}

# The early tries, a few sessions at a time, then how many ended each way.
x11_early() {
    local at_once i delay signal outcome
    at_once=$(($(nproc) < 4 ? $(nproc) : 4))
    for ((i = 0; i < early_tries; i++)); do
        delay=$((i * 2000 / early_tries))
        signal=$( ((i % 2)) && echo TERM || echo KILL)
        while (($(jobs -rp | wc -l) >= at_once)); do wait -n; done
        early_try "$delay" "$signal" "$workdir/early/$i" 2>/dev/null &
    done
    wait
    echo "X11, the server killed in the first 2 s, $early_tries tries:"
    for ((i = 0; i < early_tries; i++)); do cat "$workdir/early/$i/outcome" 2>/dev/null || echo "no outcome"; done |
        sort | uniq -c | sed 's/^/  /'
    for ((i = 0; i < early_tries; i++)); do
        outcome=$(cat "$workdir/early/$i/outcome" 2>/dev/null || echo "no outcome")
        [[ $outcome == "one line" ]] && continue
        fail "X11, the server killed $((i * 2000 / early_tries)) ms after the start: $outcome"
        [[ -s $workdir/early/$i/stacks ]] && grep -E '^(Thread|#)' "$workdir/early/$i/stacks" | head -60 >&2
    done
}

# One Wayland try, run by this script inside its own session (below): the
# compositor is asked to exit under the demo (sway), or ended (mutter, with
# SIGTERM and SIGKILL in turn). In the stuck case the demo is caught in a
# buffer swap or event pump that never returns from the moment the compositor
# goes.
if [[ -n ${VEXLOR_LOST_WAYLAND_TRY:-} ]]; then
    if [[ $VEXLOR_LOST_WAYLAND_TRY == stuck ]]; then
        export LD_PRELOAD=$VEXLOR_STUCK_SWAP VEXLOR_STUCK_AFTER=$workdir/stuck
    fi
    [[ $VEXLOR_LOST_WAYLAND_TRY == xwayland ]] || start_demo
    if [[ $VEXLOR_LOST_WAYLAND_TRY == xwayland ]]; then
        # The demo as an X11 client of sway's X server, which sway starts for
        # the first such client and lets its own user in alone: a program
        # started by sway says where it is and lets this one in.
        swaymsg exec "sh -c 'echo \$DISPLAY >$XDG_RUNTIME_DIR/x-display; xhost +si:localuser:$(id -un)'" >/dev/null
        wait_until 10 test -s "$XDG_RUNTIME_DIR/x-display" || exit 3
        export DISPLAY=$(cat "$XDG_RUNTIME_DIR/x-display")
        wait_until 10 xprop -root >/dev/null 2>&1 || exit 3
        SDL_VIDEODRIVER=x11 start_demo
        wait_window '^Vexlor, OpenGL ' >/dev/null || exit 3
        sleep "0.$((2 + VEXLOR_LOST_TRY % 8))"
        swaymsg exit >/dev/null 2>&1
    elif [[ ${VEXLOR_COMPOSITOR:-sway} == mutter ]]; then
        # No window list to ask: the demo is up well within that.
        sleep "1.$((VEXLOR_LOST_TRY % 8))"
        touch "$workdir/stuck"
        kill "-$( ((VEXLOR_LOST_TRY % 2)) && echo TERM || echo KILL)" "$VEXLOR_COMPOSITOR_PID"
    else
        wait_until 10 bash -c 'swaymsg -t get_tree | grep -q "\"name\": \"Vexlor, OpenGL "' || exit 3
        if [[ $VEXLOR_LOST_WAYLAND_TRY == f1 ]]; then
            sleep 0.3
            wtype -s 300 -k F1
            wait_until 10 bash -c 'swaymsg -t get_tree | grep -q "\"name\": \"TVexlor\""' || exit 4
        fi
        sleep 0.3
        touch "$workdir/stuck"
        swaymsg exit >/dev/null 2>&1
    fi
    wait_demo_exit 3
    cp "$workdir/demo.log" "$VEXLOR_LOST_LOG"
    echo "$exit_code $took" >"$VEXLOR_LOST_RESULT"
    exit 0
fi
x11_early
for ((i = 1; i <= tries; i++)); do x11_try "X11, spinning" "$i"; done
for ((i = 1; i <= tries; i++)); do x11_try "X11, with the F1 box open" "$i" f1; done

# Wayland: a session of its own each try (scripts/with-wayland.sh reports 77
# where none can start). wayland_tries COMPOSITOR CASE TRIES
wayland_tries() {
    local compositor=$1 what=$2 count=$3 i status
    for ((i = 1; i <= count; i++)); do
        VEXLOR_COMPOSITOR=$compositor VEXLOR_LOST_WAYLAND_TRY=$what VEXLOR_LOST_TRY=$i \
            VEXLOR_LOST_LOG=$workdir/demo.log VEXLOR_LOST_RESULT=$workdir/result \
            "$root/scripts/with-wayland.sh" "$0" >"$workdir/wayland.log" 2>&1
        status=$?
        if ((status == 77)); then
            echo "skipped: Wayland, $compositor ($(tail -1 "$workdir/wayland.log"))"
            return
        fi
        if ((status != 0)); then
            fail "Wayland, $compositor, $what, try $i: the demo did not come up ($status): $(tail -3 "$workdir/wayland.log")"
            continue
        fi
        read -r exit_code took <"$workdir/result"
        report "Wayland, $compositor, $what" "$i"
    done
}
unset DISPLAY
wayland_tries sway spinning "$tries"
wayland_tries sway f1 "$tries"
# The demo stuck when sway goes: the watch on the connection ends it.
[[ -n ${VEXLOR_STUCK_SWAP:-} ]] && wayland_tries sway stuck 3
# The demo as an X11 client of sway's X server when sway goes.
wayland_tries sway xwayland 3
# mutter ended under the demo: VEXLOR_LOST_MUTTER_TRIES (none by default).
wayland_tries mutter spinning "${VEXLOR_LOST_MUTTER_TRIES:-0}"

finish
