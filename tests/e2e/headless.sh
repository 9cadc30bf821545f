#!/usr/bin/env bash
# Runs nobody sees, as a CI job has them: on SDL's offscreen and dummy video
# drivers, with no X server or compositor named, the demo never waits (its
# boxes' texts go to standard error, and it ends within seconds), says in one
# line what it could not do, and ends with the code that says how it went.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# run_unseen SECONDS DRIVER ARGS...: the demo in a scratch folder holding its
# picture, on DRIVER with no display named; sets code (124 when it was still
# running after SECONDS), took (milliseconds) and err (its standard error).
run_unseen() {
    local seconds=$1 driver=$2 start
    shift 2
    mkdir -p "$workdir/run"
    cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
    start=$(date +%s%N)
    (cd "$workdir/run" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" \
        timeout -s KILL "$seconds" "$VEXLOR" "$@" >"$workdir/out" 2>"$workdir/err" </dev/null)
    code=$?
    took=$((($(date +%s%N) - start) / 1000000))
    err=$(cat "$workdir/err")
    cp "$workdir/err" "$workdir/demo.log"
}
no_report() { ! grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$workdir/err"; }
lines() { wc -l <"$workdir/err"; }

# A JPEG to show, made from the shipped picture.
convert "$VEXLOR_TEXTURE" "$workdir/photo.jpg"

# The dummy driver has no OpenGL: the three construction messages (each a
# box nobody could see) on standard error, then the program's one line, and 1.
run_unseen 5 dummy "$workdir/photo.jpg"
check "dummy driver: ends within 5 s with 1 (got $code after $took ms)" test "$code" -eq 1
check "dummy driver: the boxes' texts are on standard error ($err)" \
    bash -c "grep -qx 'vexlor: Nie udało się ustalić formatu pikseli' '$workdir/err' &&
             grep -qx 'vexlor: Inicjacja grafiki OpenGL nie powiodła się' '$workdir/err'"
check "dummy driver: one line says there is no OpenGL ($(tail -1 "$workdir/err"))" \
    bash -c "[[ \$(grep -c 'OpenGL on this display' '$workdir/err') -eq 1 ]] &&
             tail -1 '$workdir/err' | grep -qx 'vexlor: no OpenGL on this display (SDL_VIDEODRIVER=dummy)'"
check "dummy driver: no sanitizer report" no_report

# The offscreen driver draws, but nobody sees it: the missing picture's box
# goes to standard error, the first frame is drawn and the program ends.
run_unseen 5 offscreen missing.jpg
check "offscreen driver, a missing picture: ends within 5 s with 0 (got $code after $took ms)" test "$code" -eq 0
check "offscreen driver: the box's text is on standard error ($err)" \
    grep -qx 'vexlor: Brak pliku tekstury missing.jpg' "$workdir/err"
check "offscreen driver: one line says nobody sees the window" \
    bash -c "[[ \$(grep -c 'nobody can see the window' '$workdir/err') -eq 1 ]]"
check "offscreen driver: no sanitizer report" no_report

# ---- the first frame to a file -----------------------------------------------------

# The frame's lit part (the cube seen face on), cut out and brought to the
# picture's size, against the picture itself: the RMSE, 0 to 1.
face_rmse() {  # face_rmse PNG PICTURE
    local size
    size=$(identify -format '%wx%h!' "$2")
    convert "$1" -trim +repage -resize "$size" "$workdir/face.png" &&
        compare -metric RMSE "$workdir/face.png" "$2" null: 2>&1 | sed -E 's/.*\(([0-9.e+-]+)\).*/\1/'
}
below() {  # below A B: both numbers, A < B
    [[ $1 =~ ^[0-9.e+-]+$ && $2 =~ ^[0-9.e+-]+$ ]] && awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 < b + 0)}'
}

run_unseen 5 offscreen --screenshot "$workdir/offscreen.png" tekstura.bmp
check "--screenshot on the offscreen driver: ends within 5 s with 0 (got $code after $took ms)" test "$code" -eq 0
check "--screenshot on the offscreen driver: nothing said ($err)" test -z "$err"
size=$(identify -format '%wx%h' "$workdir/offscreen.png" 2>/dev/null)
check "--screenshot writes a PNG of the window's client area (got ${size:-none})" test "$size" = 870x500
rmse=$(face_rmse "$workdir/offscreen.png" "$VEXLOR_TEXTURE")
check "--screenshot: the centre of the frame is the picture, face on (RMSE ${rmse:-none})" below "${rmse:-1}" 0.1
flipped=$workdir/flipped.png
convert "$VEXLOR_TEXTURE" -flip "$flipped"
rmse_flipped=$(face_rmse "$workdir/offscreen.png" "$flipped")
check "--screenshot: the picture upside down is not it (RMSE ${rmse_flipped:-none})" below 0.2 "${rmse_flipped:-0}"
check "--screenshot on the offscreen driver: no sanitizer report" no_report

run_unseen 5 offscreen --screenshot "$workdir/no/such/folder/shot.png"
check "--screenshot into a missing folder: 1 (got $code)" test "$code" -eq 1
check "--screenshot into a missing folder: one line says why ($err)" \
    bash -c "[[ \$(wc -l <'$workdir/err') -eq 1 ]] &&
             grep -qx 'vexlor: cannot save the screenshot .*/no/such/folder/shot.png: No such file or directory' '$workdir/err'"

run_unseen 5 dummy --screenshot "$workdir/dummy.png"
check "--screenshot on the dummy driver, without OpenGL: 1 (got $code)" test "$code" -eq 1
check "--screenshot without OpenGL: the last line says so ($(tail -1 "$workdir/err"))" \
    bash -c "tail -1 '$workdir/err' | grep -qx 'vexlor: no OpenGL on this display (SDL_VIDEODRIVER=dummy): cannot save .*/dummy.png'"
check "--screenshot without OpenGL: no file" test ! -e "$workdir/dummy.png"

# The README's thumbnail in a CI job, as printed, with the demo on PATH.
source "$(dirname "$0")/../install/readme.sh"
snippet=$(readme_block "$(dirname "$0")/../../README.md" sh 'SDL_VIDEODRIVER=offscreen vexlor --screenshot')
mkdir -p "$workdir/ci"
cp "$workdir/photo.jpg" "$workdir/ci/photo.jpg"
if [[ -n $snippet ]]; then
    (cd "$workdir/ci" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$(dirname "$VEXLOR"):$PATH" \
        timeout -s KILL 20 bash -euo pipefail -c "$snippet") >"$workdir/ci.log" 2>&1
    code=$?
    check "the README's CI thumbnail runs (got $code: $(head -c 300 "$workdir/ci.log"))" test "$code" -eq 0
    check "the README's CI thumbnail is 128 pixels wide ($(identify -format '%wx%h' "$workdir/ci/thumbnail.png" 2>&1))" \
        test "$(identify -format '%w' "$workdir/ci/thumbnail.png" 2>/dev/null)" = 128
else
    fail "the README has its CI thumbnail snippet"
fi

# An X server without a window manager: nothing answers the window's
# requests, and the demo still draws, saves and ends.
exec {xfd}<> <(:)
Xvfb -displayfd "$xfd" -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
bare_x=$!
if read -r -t 20 -u "$xfd" bare_display; then
    start=$(date +%s%N)
    (cd "$workdir/run" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$bare_display" \
        timeout -s KILL 10 "$VEXLOR" --screenshot "$workdir/bare.png" >"$workdir/out" 2>"$workdir/err")
    code=$?
    took=$((($(date +%s%N) - start) / 1000000))
    check "--screenshot on an X server without a window manager: 0 within 5 s (got $code after $took ms)" \
        test "$code" -eq 0 -a "$took" -lt 5000
    check "--screenshot without a window manager: the same size ($(identify -format '%wx%h' "$workdir/bare.png" 2>&1))" \
        test "$(identify -format '%wx%h' "$workdir/bare.png" 2>/dev/null)" = 870x500
    differing=$(compare -metric AE -fuzz 4% "$workdir/bare.png" "$workdir/offscreen.png" null: 2>&1)
    check "--screenshot: the X server's frame is the offscreen one ($differing of 435000 pixels differ)" \
        below "${differing:-435000}" 4350
else
    fail "a bare Xvfb starts"
fi
kill "$bare_x" 2>/dev/null
wait "$bare_x" 2>/dev/null

finish
