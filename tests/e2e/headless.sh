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

finish
