#!/usr/bin/env bash
# The keys by the keyboard layout a user has, set with setxkbmap as a user sets
# it: Polish, French and German alone, and two layouts with the group switched by
# Alt+Shift while the demo runs (the usual set-up of a desktop with two
# layouts). Keys are
# pressed in their places (press_keys), as a user presses the key with that
# label in the layout active then.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# Key codes of the places, as xev gives them.
k_a=38 k_q=24 k_n=57 k_1=10 k_6=15 k_minus=20 k_equal=21 k_bracketright=35 k_slash=61 k_shift=50 k_alt=64

shot=$workdir/shot.png

# Starts the demo under the layouts (setxkbmap's -layout) and waits for its
# window; sets wid, cw, ch and centre (the 160 x 160 pixels in the middle,
# inside the cube in every orientation).
start_with_layouts() {
    setxkbmap -layout "$1" -option "" -option grp:alt_shift_toggle
    # The group the last switch left active stays so; the demo starts in the
    # first one (SDL takes the group active at its start into its key table).
    wid=
    switch_group_to 0 || fail "$1: the first group is active at the start"
    start_demo
    wid=$(wait_window '^Vexlor, OpenGL ') || { fail "the window appears under $1"; finish; }
    read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
    centre="160 160 $((cw / 2 - 80)) $((ch / 2 - 80))"
}

centre_brightness() { shoot "$wid" "$shot" && brightness "$shot" $centre; }
# Every key pressed so far is handled and drawn, as keys_handled waits for it,
# with N pressed in its place (N in every layout here): a group xdotool locks
# for its own keys also makes SDL read its key table anew, which would hide
# what the switch by the user leaves behind.
drawn() {
    press_keys "$k_n"
    wait_until 10 corners_are "$wid" "$cw" "$ch" 'b > 12 && b > r + 8 && b > g + 8' || return 1
    press_keys "$k_n"
    wait_until 10 corners_are "$wid" "$cw" "$ch" 'r < 12 && g < 12 && b < 12'
}
changes_in() {  # changes_in SECONDS: the centre pixels changed between two shots
    shoot "$wid" "$workdir/c1.png" && sleep "$1" && shoot "$wid" "$workdir/c2.png" &&
        pixels_changed "$workdir/c1.png" "$workdir/c2.png" $centre
}

# twenty KEY: the key pressed 20 times into the demo, and all of them drawn.
twenty() {
    focus "$wid"
    press_keys $(for _ in $(seq 20); do echo "$1"; done)
    drawn
}

in_group() { [[ $(layout_group) == "$1" ]]; }

# switch_group_to N: Alt+Shift as the user presses it, until group N of the two
# is active.
switch_group_to() {
    for _ in 1 2; do
        in_group "$1" && return 0
        [[ -n $wid ]] && focus "$wid"
        press_keys "$k_alt+$k_shift"
        wait_until 2 in_group "$1" && return 0
    done
    return 1
}

# ambient_steps LAYOUT MINUS PLUS: on a still view, 20 presses of the minus key
# from 0.5 and 20 more dim the cube; 20 of the plus key brighten it back as far.
# (Compared from 0.3 downwards, where every step shows; see scene.sh.)
ambient_steps() {
    local layout=$1 down=$2 up=$3 amb30 amb10
    check "$layout: the demo takes 20 presses of the minus key" twenty "$down"
    amb30=$(centre_brightness)
    check "$layout: and 20 more" twenty "$down"
    amb10=$(centre_brightness)
    check "$layout: minus x 20 more dims the cube ($amb30 -> $amb10)" test "$amb10" -lt $((amb30 - 10))
    check "$layout: the demo takes 20 presses of the plus key" twenty "$up"
    v=$(centre_brightness)
    check "$layout: plus x 20 brightens it back as far as minus x 20 dimmed it ($amb10 -> $v, $amb30 before)" \
        test "$v" -ge $((amb30 - 2)) -a "$v" -le $((amb30 + 2))
}

# ---- Polish alone, as before: "-" and Shift and "=" as on a US keyboard --------------

start_with_layouts pl
check "pl: a left click in the empty corner stops the spin" stop_spin "$wid"
ambient_steps pl "$k_minus" "$k_shift+$k_equal"
stop_demo

# ---- French (AZERTY) alone -----------------------------------------------------------
# "-" is the 6 key's unshifted character; "+" is Shift and the "=" key.

start_with_layouts fr
check "fr: a left click in the empty corner stops the spin" stop_spin "$wid"
ambient_steps fr "$k_6" "$k_shift+$k_equal"

# The top row's other keys keep their digits: & (unshifted) is 1.
base=$(centre_brightness)
focus "$wid"
press_keys "$k_1"
measure_until 5 'v < base - 10' centre_brightness
check "fr: & switches light 1 off ($base -> $v)" test "$v" -lt $((base - 10))
stop_demo

# ---- us,fr, switched to French while the demo runs -------------------------------------
# Where US has Q, AZERTY has A, and the other way round.

start_with_layouts us,fr
measure_until 10 'v > 1000' changes_in 0.3
check "us,fr: the cube spins ($v of 25600 centre pixels changed in 0.3 s)" test "$v" -gt 1000
check "us,fr: Alt+Shift switches to the French group" switch_group_to 1
# Antialiasing shows nothing with Mesa's software rendering: what shows is
# that the key labelled A is not taken for Q.
press_keys "$k_q"
check "us,fr: the demo takes the key labelled A" drawn
measure_until 3 'v > 1000' changes_in 0.3
check "us,fr: the key labelled A leaves the spin going ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000
focus "$wid"
press_keys "$k_a"
measure_until 10 'v <= 20' changes_in 0.3
check "us,fr: the key labelled Q stops the spin ($v centre pixels changed in 0.3 s)" test "$v" -le 20
focus "$wid"
press_keys "$k_a"
measure_until 10 'v > 1000' changes_in 0.3
check "us,fr: Q again resumes it ($v centre pixels changed in 0.3 s)" test "$v" -gt 1000
stop_demo

# ---- us,de, switched to German while the demo runs -------------------------------------
# German "+" is where US has "]", its "-" where US has "/".

start_with_layouts us,de
check "us,de: a left click in the empty corner stops the spin" stop_spin "$wid"
check "us,de: Alt+Shift switches to the German group" switch_group_to 1
ambient_steps us,de "$k_slash" "$k_bracketright"
stop_demo

# ---- German alone: Shift and "+" type "*", which is no plus ------------------------

start_with_layouts de
check "de: a left click in the empty corner stops the spin" stop_spin "$wid"
check "de: the demo takes 20 presses of the minus key" twenty "$k_slash"
check "de: and 20 more" twenty "$k_slash"
before=$(centre_brightness)
check "de: the demo takes 20 presses of * (Shift and +)" twenty "$k_shift+$k_bracketright"
v=$(centre_brightness)
check "de: * brightens nothing ($v, $before before)" test "$v" -ge $((before - 2)) -a "$v" -le $((before + 2))
stop_demo

setxkbmap -layout us -option ""
finish
