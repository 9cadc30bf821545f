#!/usr/bin/env bash
# The information box (F1) as a user meets it: one window for its whole life,
# a modal dialog of the main window that opens on it with the keyboard, so a
# plain Enter closes it; the main window behaves as a disabled window while
# the box is open (its keys go to the box, activating or clicking it brings
# the box up, from minimised too); and the box stays on the screen after
# xrandr has made the screen smaller. Run on a 1920 x 1080 screen.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_demo
wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears"; finish; }
read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"

# ---- opening: on its owner, with the keyboard ------------------------------------

# Away from the middle of the screen, where a box centred on the screen would
# also land.
xdotool windowmove --sync "$wid" 60 80
moved() { [[ $(frame_geometry "$wid") == "60 80 "* ]]; }
check "the main window is moved to (60, 80) ($(frame_geometry "$wid"))" wait_until 5 moved

# Every window the window manager takes on from here is logged.
xprop -spy -root _NET_CLIENT_LIST >"$workdir/clients.log" 2>&1 &
spy_pid=$!
sleep 0.2
key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens a box titled TVexlor"; kill "$spy_pid"; finish; }
start=$(date +%s%N)
wait_until 1 has_keyboard "$box"
ms=$((($(date +%s%N) - start) / 1000000))
check "the box has the keyboard within a second of showing ($ms ms; $(keyboard_owner))" has_keyboard "$box"
check "it is centred on its owner by its frame: its frame's centre within 5 pixels of the owner's (box $(frame_centre "$box"), owner $(frame_centre "$wid"))" \
    centred_on "$box" "$wid" 5
# The time of the user's last input in a window, which the window manager's
# focus stealing prevention weighs.
user_time() { xprop -id "$1" _NET_WM_USER_TIME | sed -n 's/.*= //p'; }
box_time=$(user_time "$box") owner_time=$(user_time "$wid")
check "the box carries the time of the key that opened it, the owner's last input (${box_time:-none}, the owner ${owner_time:-none})" \
    test -n "$box_time" -a "$box_time" = "$owner_time"
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
check "WM_TRANSIENT_FOR names the owner (${transient:-none}, the owner $wid)" test "$transient" = "$wid"
check "its window type is a dialog" eval 'xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG$"'
check "it is modal" eval 'xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL'
hints=$(xprop -id "$box" WM_NORMAL_HINTS)
read -r minw minh < <(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
read -r maxw maxh < <(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
check "it cannot be resized: its least and largest sizes agree (${minw:-?}x${minh:-?}, ${maxw:-?}x${maxh:-?})" \
    test -n "$minw" -a "$minw $minh" = "$maxw $maxh"
allowed=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
check "the window manager offers neither resizing nor maximising it" \
    eval '! grep -Eq "_NET_WM_ACTION_(RESIZE|MAXIMIZE_)" <<<"$allowed"'
# Window managers that follow the Motif hints (openbox does not for these two)
# draw no minimise or maximise button: only moving and closing are offered.
motif=$(xprop -id "$box" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r mwm_flags mwm_functions _ <<<"${motif:-0,0}"
check "the Motif hints ask for moving and closing only ($motif)" \
    eval '(((mwm_flags & 1) && mwm_functions == 0x24))'

type_keys Return
check "a plain Enter closes the box" window_gone "$box"
kill "$spy_pid" 2>/dev/null
wait "$spy_pid" 2>/dev/null
others=$(grep -o '0x[0-9a-f]*' "$workdir/clients.log" | sort -u | grep -vx "$wid" | tr '\n' ' ')
check "the box had one window for its whole life (windows managed: ${others:-none})" test "$others" = "$box "
check_keyboard "the main window has the keyboard again" "$wid"
check "the main window takes keys again (N on and off)" keys_handled "$wid" "$cw" "$ch"
check "the Enter for the box did not maximise the main window" stays is_restored "$wid"

# ---- the owner, disabled while the box is open ------------------------------------

key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens the box again"; finish; }
check_keyboard "the box has the keyboard" "$box"
xdotool windowactivate "$wid"
check_keyboard "activating the main window gives the keyboard to the box" "$box"
pointer_to "$wid" 20 20
xdotool click 1
check_keyboard "a click on the main window gives the keyboard to the box" "$box"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
check "and the box lies above it" eval '[[ $stacking == *"$wid"*"$box"* ]]'
type_keys Return
check "Enter closes the box" window_gone "$box"
check "and does nothing else: the main window is not maximised" stays is_restored "$wid"

# A window manager that knows no modal dialogs lets the main window take the
# keyboard (here it is given it directly); the box takes it back, and Enter
# closes the box and does nothing else.
key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens the box again"; finish; }
check_keyboard "the box has the keyboard" "$box"
xdotool windowfocus "$wid"
check_keyboard "the main window given the keyboard hands it to the box" "$box"
type_keys Return
check "Enter closes the box" window_gone "$box"
check "and does not maximise the main window" stays is_restored "$wid"

# Minimised, the box comes back when its owner is activated.
key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens the box again"; finish; }
check_keyboard "the box has the keyboard" "$box"
xdotool windowminimize "$box"
hidden() { ! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; }
check "the box can be minimised" wait_until 5 hidden
xdotool windowactivate "$wid"
shown() { xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; }
check "activating the main window shows the minimised box again" wait_until 5 shown
check_keyboard "with the keyboard" "$box"
type_keys Escape
check "Esc closes it" window_gone "$box"
check "and does not end the program" kill -0 "$demo_pid"

# Boxes opened and closed one after another: SDL wakes its wait for events
# with a message to its newest window, the box, which may be closed before
# the server delivers it; the program must live through the refusal.
cycles=0
for _ in $(seq 40); do
    type_keys F1
    box=$(wait_window '^TVexlor$') && wait_until 5 has_keyboard "$box" || break
    type_keys Return
    window_gone "$box" && wait_until 5 has_keyboard "$wid" || break
    cycles=$((cycles + 1))
done
check "forty boxes, each opened with F1 and closed with Enter, one after another (got $cycles)" \
    test "$cycles" -eq 40
check "and the program lives" kill -0 "$demo_pid"

# ---- a smaller screen ------------------------------------------------------------------
# From 1920 x 1080 to 1024 x 768 while a box is open over the main window's
# middle, which the new screen leaves out: the box moves onto the screen as
# it is now, its OK button too, and still answers Enter. Then a box opened on
# the smaller screen over the same place lies on it. (openbox keeps a new
# window on the screen itself; this holds under window managers that do
# not.)

xdotool windowmove --sync "$wid" 1000 560
key "$wid" F1
box=$(wait_window '^TVexlor$') || { fail "F1 opens the box at the bottom right"; finish; }
check_keyboard "the box has the keyboard" "$box"
read -r x y w h <<<"$(frame_geometry "$box")"
check "the box is not on the 1024 x 768 screen to come ($w x $h at $x, $y)" test $((x + w)) -gt 1024
xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync 2>/dev/null
xrandr --addmode screen 1024x768 && xrandr --output screen --mode 1024x768
small() { [[ $(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}') == 1024x768 ]]; }
check "xrandr makes the screen 1024 x 768" wait_until 5 small
on_the_small_screen() {
    read -r x y w h <<<"$(frame_geometry "$box")"
    ((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768))
}
wait_until 5 on_the_small_screen
check "the open box moves onto the smaller screen, its OK button too ($w x $h at $x, $y)" on_the_small_screen
check_keyboard "the box still has the keyboard" "$box"
type_keys Return
check "Enter closes it" window_gone "$box"
xdotool windowmove --sync "$wid" 600 450
key "$wid" F1
if box=$(wait_window '^TVexlor$'); then
    read -r x y w h <<<"$(frame_geometry "$box")"
    check "the box lies on the 1024 x 768 screen, its OK button too ($w x $h at $x, $y)" \
        test "$x" -ge 0 -a "$y" -ge 0 -a $((x + w)) -le 1024 -a $((y + h)) -le 768
    check_keyboard "the box has the keyboard" "$box"
    type_keys Return
    check "Enter closes it" window_gone "$box"
else
    fail "F1 opens the box on the smaller screen"
fi

key "$wid" Escape
wait_demo_exit
check "Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
check "no request of the program's was refused by the X server" eval '! grep -q "X Error" "$workdir/demo.log"'

finish
