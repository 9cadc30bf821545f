# Helpers of the end-to-end tests: the real program in a real X session (see
# scripts/with-x.sh), driven with xdotool and read back with xprop, xwininfo
# and screenshots.

VEXLOR=${VEXLOR:?path of the vexlor program}
failures=0
workdir=$(mktemp -d)
trap 'stop_demo; rm -rf "$workdir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

pass() { echo "ok: $*"; }

check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# Starts the demo in DIR (default: a scratch directory holding the shipped
# picture).
start_demo() {
    local dir=${1:-$workdir/run}
    mkdir -p "$dir"
    if [[ -z ${1:-} && -f ${VEXLOR_TEXTURE:-} ]]; then cp "$VEXLOR_TEXTURE" "$dir/tekstura.bmp"; fi
    (cd "$dir" && exec "$VEXLOR" >"$workdir/demo.log" 2>&1) &
    demo_pid=$!
}

# Ends the demo: a termination request first, then, if a modal box keeps it
# from answering, a kill.
stop_demo() {
    if [[ -n ${demo_pid:-} ]] && kill -0 "$demo_pid" 2>/dev/null; then
        kill -TERM "$demo_pid" 2>/dev/null
        for _ in $(seq 30); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$demo_pid" 2>/dev/null
        wait "$demo_pid" 2>/dev/null
    fi
    demo_pid=
}

# The id of the first mapped window whose title matches the extended regular
# expression, waiting up to 20 s. (The window tree is read directly: xdotool
# does not find windows without a class, such as message boxes.)
find_window() {
    local pattern=$1 id name
    while read -r id name; do
        name=${name#\"}
        name=${name%%\":*}
        name=${name%\"}
        if [[ $name =~ $pattern ]] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
            echo "$id"
            return 0
        fi
    done < <(xwininfo -root -tree 2>/dev/null | grep -o '0x[0-9a-f]* ".*"' )
    return 1
}

wait_window() {
    for _ in $(seq 200); do
        find_window "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for the demo to end and sets exit_code: the demo's, or 124
# when it did not end (it is killed then).
wait_demo_exit() {
    for _ in $(seq 100); do
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$demo_pid" 2>/dev/null; then
        kill -KILL "$demo_pid"
        wait "$demo_pid" 2>/dev/null
        demo_pid=
        exit_code=124
        return
    fi
    wait "$demo_pid"
    exit_code=$?
    demo_pid=
}

window_gone() {  # window_gone ID: true once the window no longer exists (5 s)
    for _ in $(seq 50); do
        xwininfo -id "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# "x y width height" of the window's outer frame.
frame_geometry() {
    local id=$1 x y w h extents l r t b
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

is_maximised() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}

wait_until() {  # wait_until SECONDS COMMAND...: polls the command
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }

key() {  # key WINDOW KEYS...: real key presses into the focused window
    local id=$1
    shift
    focus "$id"
    xdotool key --delay 30 "$@"
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
