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
# picture), with the ARGS as its command line.
start_demo() {  # start_demo [DIR [ARGS...]]
    local dir=${1:-$workdir/run}
    mkdir -p "$dir"
    if [[ -z ${1:-} && -f ${VEXLOR_TEXTURE:-} ]]; then cp "$VEXLOR_TEXTURE" "$dir/tekstura.bmp"; fi
    (($#)) && shift
    (cd "$dir" && exec "$VEXLOR" "$@" >"$workdir/demo.log" 2>&1) &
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

# Waits up to SECONDS (10) for the demo to end and sets exit_code: the demo's,
# or 124 when it did not end (it is killed then); took is how long it took, in
# tenths of a second.
wait_demo_exit() {  # wait_demo_exit [SECONDS]
    for took in $(seq $((${1:-10} * 10))); do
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

# True for a window that is there and not maximised (a window that is gone is
# neither).
is_restored() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    ! grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$state"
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

# stays COMMAND...: the command holds now and whenever it is polled over the
# next second; for what must not change, once it has been reached.
stays() {
    for _ in $(seq 10); do
        "$@" || return 1
        sleep 0.1
    done
}

# touch_property ID NAME: an append of nothing to the window's property, which
# leaves it as it is but tells every client watching it that it changed, as a
# window manager's rewrite of the same value would. (xprop writes no lists.)
touch_property() {
    python3 - "$1" "$2" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
XA_ATOM, PROP_MODE_APPEND = 4, 2
x11.XChangeProperty(display, int(sys.argv[1], 0), x11.XInternAtom(display, sys.argv[2].encode(), 0), XA_ATOM, 32,
                    PROP_MODE_APPEND, None, 0)
x11.XCloseDisplay(display)
PY
}

focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }

# key WINDOW KEYS...: the user brings the main window to the front and types.
# Never for a message box: a box must take the keyboard itself (type_keys).
key() {
    local id=$1
    shift
    focus "$id"
    xdotool key --delay 30 "$@"
}

# press_keys KEY...: real key presses by key code (xev's numbers), as a user
# presses the keys in those places, in the layout group active then; codes
# joined by + are held together (50+38: Shift and the key). For the layout
# groups a user switches to: xdotool 3.20160805 locks a group of its own choice
# around every key it presses (the first group for a bare key code), so it
# types in the group it picks, never in the one the user switched to. Through
# XTest, as xdotool presses them.
press_keys() {
    python3 - "$@" <<'EOF'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
if not display:
    sys.exit("press_keys: no display")
for chord in sys.argv[1:]:
    codes = [int(c) for c in chord.split("+")]
    for c in codes:
        xtest.XTestFakeKeyEvent(display, c, True, 0)
    for c in reversed(codes):
        xtest.XTestFakeKeyEvent(display, c, False, 0)
    x11.XSync(display, False)
    time.sleep(0.03)
EOF
}

# The layout group active now (0: the first of setxkbmap's layouts).
layout_group() {
    python3 - <<'EOF'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
state = (ctypes.c_ubyte * 64)()  # an XkbStateRec, its group first
x11.XkbGetState(display, 0x100, state)  # the core keyboard's
print(state[0])
EOF
}

# type_keys KEYS...: real key presses into whatever window has the keyboard.
type_keys() { xdotool key --delay 30 "$@"; }

# Window ids as xwininfo writes them, whatever tool reported them.
hex_id() { [[ -n $1 && $1 != 0 ]] && printf '0x%x\n' "$1"; }

# True when the window is the window manager's active window and has the
# keyboard's input focus.
has_keyboard() {  # has_keyboard ID
    local active focused
    active=$(hex_id "$(xdotool getactivewindow 2>/dev/null)") || return 1
    focused=$(hex_id "$(xdotool getwindowfocus -f 2>/dev/null)") || return 1
    [[ $(hex_id "$1") == "$active" && $active == "$focused" ]]
}

# The window that has the keyboard now, for the messages of checks.
keyboard_owner() {
    local name
    name=$(xdotool getwindowfocus -f getwindowname 2>/dev/null) || name="nothing"
    echo "\"$name\" has it"
}

# check_keyboard WHAT ID [SECONDS]: the window has the keyboard within SECONDS
# (default 5).
check_keyboard() {
    if wait_until "${3:-5}" has_keyboard "$2"; then pass "$1"; else fail "$1 ($(keyboard_owner))"; fi
}

finish() {
    if ((failures)); then
        if [[ -s $workdir/demo.log ]]; then
            echo "the last run of the demo wrote:" >&2
            tail -20 "$workdir/demo.log" >&2
        fi
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# ---- what the window shows -----------------------------------------------------
# Screenshots of the client area and measures of their regions. Regions are
# "WIDTH HEIGHT X Y" in client pixels; colours are 0..255.

# "x y width height" of the client area, absolute on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# The client geometry once the window manager has done with it: a window is
# viewable before its frame has taken its final place and size. Two readings
# 0.3 s apart must agree (5 s at most).
settled_client_geometry() {  # settled_client_geometry ID
    local before now
    before=$(client_geometry "$1")
    for _ in $(seq 16); do
        sleep 0.3
        now=$(client_geometry "$1")
        [[ $now == "$before" ]] && break
        before=$now
    done
    echo "$now"
}

# True when the region lies inside the picture; otherwise says so on stderr.
region_inside() {  # region_inside FILE W H X Y
    local pw ph
    read -r pw ph <<<"$(identify -format '%w %h' "$1" 2>/dev/null)"
    if [[ -n $pw ]] && (($4 >= 0 && $5 >= 0 && $4 + $2 <= pw && $5 + $3 <= ph)); then return 0; fi
    echo "region ${2}x${3}+${4}+${5} is not inside $1 (${pw:-?}x${ph:-?})" >&2
    return 1
}

# Moves the pointer to client position X Y of the window.
pointer_to() {  # pointer_to ID X Y
    local cx cy cw ch
    read -r cx cy cw ch <<<"$(client_geometry "$1")"
    xdotool mousemove $((cx + $2)) $((cy + $3))
}

shoot() {  # shoot ID FILE: the client area as it is on the screen now
    import -window "$1" "$2"
}

# The measures below print nothing and fail for a region outside the picture.

mean_rgb() {  # mean_rgb FILE W H X Y: "r g b", the region's mean colour
    region_inside "$@" || return 1
    convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -scale '1x1!' \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]\n' info:
}

brightness() {  # brightness FILE W H X Y: the region's mean of (r + g + b) / 3
    local rgb r g b
    rgb=$(mean_rgb "$@") || return 1
    read -r r g b <<<"$rgb"
    echo $(((r + g + b) / 3))
}

# The region's mean saturation, in per cent (HSB: (max - min) / max of each
# pixel): 0 for greys, black and white.
saturation() {  # saturation FILE W H X Y
    region_inside "$@" || return 1
    convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace HSB -channel G -separate \
        -format '%[fx:int(100*mean+0.5)]' info:
}

# The threshold of a grey level 0..255, as ImageMagick's per cent.
level_percent() { awk -v l="${1:-20}" 'BEGIN {printf "%.2f%%", l * 100 / 255}'; }

# The number of pixels whose grey level is above LEVEL (default 20): the lit
# part of the picture on the black background.
lit_pixels() {  # lit_pixels FILE [LEVEL]
    convert "$1" -colorspace Gray -threshold "$(level_percent "${2:-20}")" -format '%[fx:int(w*h*mean+0.5)]' info:
}

# "x y": the centroid of the pixels whose grey level is above LEVEL, from the
# column and row sums of the mask; "-1 -1" when there are none.
lit_centroid() {  # lit_centroid FILE [LEVEL]
    local mask=$workdir/centroid.png x y
    convert "$1" -colorspace Gray -threshold "$(level_percent "${2:-20}")" "$mask"
    x=$(convert "$mask" -scale "x1!" -depth 16 txt:- | awk -F'[,:() ]+' '/^[0-9]/ {s += $1 * $4; n += $4}
        END {print n ? int(s / n + 0.5) : -1}')
    y=$(convert "$mask" -scale "1x!" -depth 16 txt:- | awk -F'[,:() ]+' '/^[0-9]/ {s += $2 * $4; n += $4}
        END {print n ? int(s / n + 0.5) : -1}')
    echo "$x $y"
}

# The number of pixels of the region that are clearly coloured: HSB saturation
# above 35 % and not dark. A lit grey or white cube has none.
coloured_pixels() {  # coloured_pixels FILE W H X Y
    region_inside "$@" || return 1
    convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace HSB -separate -delete 0 \
        -threshold 35% -evaluate-sequence Min -format '%[fx:int(w*h*mean+0.5)]' info:
}

# The number of pixels of the region that differ by more than a few per cent
# between two screenshots; a message instead of a number when they cannot be
# compared, so that no numeric check passes on it.
pixels_changed() {  # pixels_changed FILE1 FILE2 W H X Y
    local a=$workdir/changed-a.png b=$workdir/changed-b.png out
    if ! region_inside "$1" "${@:3}" || ! region_inside "$2" "${@:3}"; then
        echo "not-compared"
        return 1
    fi
    convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$a"
    convert "$2" -crop "${3}x${4}+${5}+${6}" +repage "$b"
    out=$(compare -metric AE -fuzz 4% "$a" "$b" null: 2>&1)
    if [[ $out =~ ^[0-9.e+]+$ ]]; then awk -v n="$out" 'BEGIN {print int(n)}'; else echo "not-compared"; fi
}

# Runs the measuring COMMAND every 0.2 s, for up to SECONDS, until the
# arithmetic CONDITION about its output, v, holds; v keeps the last value.
measure_until() {  # measure_until SECONDS CONDITION COMMAND...
    local condition=$2 end=$((SECONDS + $1))
    shift 2
    while :; do
        v=$("$@")
        (($condition)) && return 0
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

no_window() { ! find_window "$1" >/dev/null; }  # no_window PATTERN: none is mapped now

# "x y": the centre of the window's outer frame.
frame_centre() {
    local x y w h
    read -r x y w h <<<"$(frame_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# True when the centres of the two windows' frames are at most PIXELS apart
# along either axis.
centred_on() {  # centred_on ID OWNER PIXELS
    local bx by ox oy
    read -r bx by <<<"$(frame_centre "$1")"
    read -r ox oy <<<"$(frame_centre "$2")"
    ((bx - ox <= $3 && ox - bx <= $3 && by - oy <= $3 && oy - by <= $3))
}

# corners_are ID W H CONDITION: an arithmetic test of r, g and b, true for the
# mean colour of a 12 x 12 patch in each corner of the W x H client area.
corners_are() {
    local id=$1 w=$2 h=$3 xy rgb r g b shot=$workdir/corners.png
    shoot "$id" "$shot" || return 1
    for xy in "0 0" "$((w - 12)) 0" "0 $((h - 12))" "$((w - 12)) $((h - 12))"; do
        rgb=$(mean_rgb "$shot" 12 12 $xy) || return 1
        read -r r g b <<<"$rgb"
        (($4)) || return 1
    done
}

# Waits until every key typed into the demo so far has been handled and its
# frame shown: N shows the blue room box and N again hides it, and keys are
# handled in the order they are typed. The background must be black before;
# the room's walls in the corners are lit by the ambient light alone, so they
# are dark blue when that is low.
keys_handled() {  # keys_handled ID W H
    type_keys n
    wait_until 10 corners_are "$1" "$2" "$3" 'b > 12 && b > r + 8 && b > g + 8' || return 1
    type_keys n
    wait_until 10 corners_are "$1" "$2" "$3" 'r < 12 && g < 12 && b < 12'
}

# Stops the spin with a left click in the client area's top-left corner, where
# the scene never reaches; true once two screenshots 0.3 s apart are the same
# (10 s at most).
stop_spin() {  # stop_spin ID
    local a=$workdir/still-a.png b=$workdir/still-b.png w h n
    read -r _ _ w h <<<"$(settled_client_geometry "$1")"
    focus "$1"
    pointer_to "$1" 15 15
    xdotool click 1
    for _ in $(seq 20); do
        sleep 0.2
        shoot "$1" "$a"
        sleep 0.3
        shoot "$1" "$b"
        n=$(pixels_changed "$a" "$b" "$w" "$h" 0 0) && [[ $n == 0 ]] && return 0
    done
    return 1
}
