#!/usr/bin/env bash
# The demo's command line as a user meets it: --help and --version answer
# without a display, mistakes end with exit code 2, and a picture named on the
# command line is shown on the cube from whatever folder the demo starts in.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# ---- without a window --------------------------------------------------------------

# run_bare ARGS...: the demo with no display of any kind; sets out, err and
# code (124 when it did not end within 10 s, as it would when it waits for a
# window system).
run_bare() {
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$VEXLOR" "$@" >"$workdir/out" 2>"$workdir/err"
    code=$?
    out=$(cat "$workdir/out")
    err=$(cat "$workdir/err")
}

run_bare --help
check "--help without a display exits 0 (got $code)" test "$code" -eq 0
check "--help prints the usage on standard output" grep -q '^Usage: vexlor \[--screenshot FILE\] \[PICTURE\]$' "$workdir/out"
check "--help names both options" bash -c "grep -q -- '--help' '$workdir/out' && grep -q -- '--version' '$workdir/out'"
check "--help prints nothing on standard error ($err)" test -z "$err"

run_bare --version
check "--version without a display exits 0 (got $code)" test "$code" -eq 0
check "--version prints 'vexlor' and the version ($out)" grep -Eqx 'vexlor [0-9]+\.[0-9]+(\.[0-9]+)?' <<<"$out"
check "--version prints nothing on standard error ($err)" test -z "$err"

run_bare_full() { env -u DISPLAY timeout 10 "$VEXLOR" --version >/dev/full 2>"$workdir/err"; }
run_bare_full
code=$?
check "--version into a full disk fails with exit code 1 (got $code)" test "$code" -eq 1

# mistake ARGS...: exit code 2, one line on standard error, nothing on
# standard output.
mistake() {
    run_bare "$@"
    check "'$*' exits 2 (got $code)" test "$code" -eq 2
    check "'$*' says so on one line of standard error ($err)" test "$(wc -l <"$workdir/err")" -eq 1 -a -n "$err"
    check "'$*' prints nothing on standard output" test -z "$out"
}
mistake --bogus
mistake -x picture.bmp
mistake one.bmp two.bmp

# Every exit code the demo gives (0 and 2 above, 1 above and for a missing
# display) has its entry in --help's exit status and in the manual page's.
run_bare --help
help_status=$(sed -n '/^Exit status:/,/^$/p' "$workdir/out" | tr '\n' ' ')
manual_status=$(awk '/^\.SH / {on = ($0 == ".SH EXIT STATUS"); next} on && prev == ".TP" {print} {prev = $0}' \
    "$(dirname "$0")/../../packaging/vexlor.1")
for c in 0 1 2; do
    check "--help explains exit code $c" grep -Eq "(^Exit status: |; )$c " <<<"$help_status"
    check "the manual page explains exit code $c" grep -qx ".B $c" <<<"$manual_status"
done

# Where there is a display, --help does not even connect to it: a display of
# our own, a socket in a display's place that only counts who connects, sees
# no client while --help runs (and one while a window opens, to show that it
# would).
connections_to_a_display() {  # connections_to_a_display ARGS...: prints the count
    python3 - "$VEXLOR" "$@" <<'PY'
import os, select, socket, subprocess, sys
folder = "/tmp/.X11-unix"
number = next(n for n in range(190, 400) if not os.path.exists(f"{folder}/X{n}"))
path = f"{folder}/X{number}"
listeners = []
for address in ("\0" + path, path):  # Xlib tries the abstract name first
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(address)
    s.listen(8)
    listeners.append(s)
try:
    env = dict(os.environ, DISPLAY=f":{number}")
    env.pop("WAYLAND_DISPLAY", None)
    demo = subprocess.Popen(sys.argv[1:], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    count = 0
    while demo.poll() is None or select.select(listeners, [], [], 0)[0]:
        for s in select.select(listeners, [], [], 0.1)[0]:
            s.accept()[0].close()  # a display that closes at once: the demo gives up
            count += 1
    print(count)
finally:
    os.unlink(path)
PY
}
n=$(cd "$workdir" && connections_to_a_display --help)
check "with a display, --help does not connect to it ($n connections)" test "$n" = 0
n=$(cd "$workdir" && connections_to_a_display)
check "without --help the demo does connect to that display ($n connections)" test "${n:-0}" -gt 0

# ---- the README's examples ------------------------------------------------------------

# Each "$ COMMAND" line of the README's command-line section is run as written,
# with the demo on the PATH; what it prints (both streams) must be the lines
# shown under it.
readme=$(dirname "$0")/../../README.md
examples=$workdir/examples
awk '/^## Command line/ {on = 1; next} /^## / {on = 0} on && /^    / {print substr($0, 5)}' "$readme" >"$examples"
check "the README shows command-line examples" grep -q '^\$ vexlor' "$examples"
bin=$(dirname "$VEXLOR")
while IFS= read -r command; do
    expected=$(awk -v c="$command" '$0 == c {on = 1; next} /^\$ / {on = 0} on' "$examples")
    got=$(cd "$workdir" && PATH=$bin:$PATH env -u DISPLAY bash -c "${command#\$ }" 2>&1)
    check "README: '${command#\$ }' prints what the README shows ($got)" test "$got" = "$expected"
done < <(grep '^\$ ' "$examples")

# ---- a picture of one's own ----------------------------------------------------------

# The pictures lie in one folder, the demo starts in another that holds no
# tekstura.bmp; one is named relative to it, one absolutely.
mkdir -p "$workdir/pictures" "$workdir/elsewhere"
convert -size 64x64 xc:'rgb(0,255,0)' "BMP3:$workdir/pictures/green.bmp"
convert -size 96x64 xc:'rgb(255,0,255)' -quality 95 "$workdir/pictures/magenta.jpg"
# PNG and WebP, as people have them; a WebP named .jpg is still a WebP.
convert -size 80x60 xc:'rgb(0,255,255)' "PNG24:$workdir/pictures/cyan.png"
convert -size 80x60 xc:'rgb(255,255,0)' -quality 90 "$workdir/pictures/yellow.webp"
cp "$workdir/pictures/yellow.webp" "$workdir/pictures/yellow-webp.jpg"

# shows_colour WHAT CONDITION ARGS...: the demo started with ARGS shows no
# box, and the middle of the cube has the picture's colour (an arithmetic test
# of its mean r, g and b).
shows_colour() {
    local what=$1 condition=$2 wid cw ch rgb r g b
    shift 2
    start_demo "$workdir/elsewhere" "$@"
    if ! wid=$(wait_window '^Vexlor, OpenGL '); then
        fail "$what: the window appears"
        stop_demo
        return
    fi
    pass "$what: the window appears"
    check "$what: no box says the picture is missing" no_window '^vexlor$'
    read -r _ _ cw ch <<<"$(settled_client_geometry "$wid")"
    shoot "$wid" "$workdir/$what.png"
    rgb=$(mean_rgb "$workdir/$what.png" 160 160 $((cw / 2 - 80)) $((ch / 2 - 80)))
    read -r r g b <<<"$rgb"
    check "$what: the cube shows the picture's colour (mean $r $g $b)" eval "(($condition))"
    key "$wid" Escape
    wait_demo_exit
    check "$what: Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
}

shows_colour "green BMP, relative path" 'g > 80 && g > 2 * r && g > 2 * b' ../pictures/green.bmp
shows_colour "magenta JPEG, absolute path" 'r > 80 && b > 80 && r > 2 * g && b > 2 * g' \
    "$workdir/pictures/magenta.jpg"
shows_colour "cyan PNG, relative path" 'g > 80 && b > 80 && g > 2 * r && b > 2 * r' ../pictures/cyan.png
shows_colour "yellow WebP, absolute path" 'r > 80 && g > 80 && r > 2 * b && g > 2 * b' \
    "$workdir/pictures/yellow.webp"
shows_colour "yellow WebP named .jpg" 'r > 80 && g > 80 && r > 2 * b && g > 2 * b' ../pictures/yellow-webp.jpg

# The installed launcher, laid out as an install lays it out: with a picture
# it stays in the caller's folder, so the relative path still holds; without
# one it starts beside the shipped picture, so no box appears.
prefix=$workdir/prefix
mkdir -p "$prefix/bin" "$prefix/share/vexlor"
ln -s "$VEXLOR" "$prefix/bin/vexlor"
sed 's|@VEXLOR_DATA_FROM_BIN@|../share|' "$(dirname "$0")/../../cmake/vexlor-demo.in" >"$prefix/bin/vexlor-demo"
chmod +x "$prefix/bin/vexlor-demo"
convert -size 64x64 xc:'rgb(0,0,255)' "BMP3:$prefix/share/vexlor/tekstura.bmp"
demo=$VEXLOR
VEXLOR=$prefix/bin/vexlor-demo
shows_colour "launcher with a green BMP, relative path" 'g > 80 && g > 2 * r && g > 2 * b' ../pictures/green.bmp
shows_colour "launcher without arguments: its own blue picture" 'b > 80 && b > 2 * r && b > 2 * g'
VEXLOR=$demo

# Pictures that cannot be shown, each made from a few lines: missing; a BMP
# of 67108864 x 1 pixels in 525 KB of RLE8 (GLU's size probe took the driver
# down with it); one of 0 x 2147483647 (no pixels at all); a JPEG that is one
# sparse terabyte after its start marker. Each gets the one box, with one line
# on standard error saying which file and why, then the demo carries on.
python3 - "$workdir/pictures" <<'PY'
import struct, sys
folder = sys.argv[1]
def bmp(name, width, height, compression, data):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, compression, len(data), 2835, 2835, 1, 0)
    palette = b'\xff\x00\x00\x00'
    offset = 14 + len(info) + len(palette)
    with open(f'{folder}/{name}', 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + palette + data)
bmp('wide.bmp', 1 << 26, 1, 1, bytes([255, 0]) * 263000 + bytes([0, 1]))
bmp('empty.bmp', 0, 2147483647, 0, b'')
with open(f'{folder}/sparse.jpg', 'wb') as f:
    f.write(b'\xff\xd8\xff\xe0')
    f.truncate(1 << 40)
PY
for picture in none.bmp wide.bmp empty.bmp sparse.jpg; do
    start_demo "$workdir/elsewhere" "../pictures/$picture"
    if box=$(wait_window '^vexlor$'); then
        pass "$picture: a box titled vexlor appears"
        check_keyboard "$picture: the box has the keyboard" "$box"
        check "$picture: one line on standard error names the file ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))" \
            bash -c "[[ \$(wc -l <'$workdir/demo.log') -eq 1 ]] && grep -q '^vexlor: ../pictures/$picture: ' '$workdir/demo.log'"
        type_keys Return
        check "$picture: after the box the window appears" eval "wait_window '^Vexlor, OpenGL ' >/dev/null"
        if wid=$(find_window '^Vexlor, OpenGL '); then
            key "$wid" Escape
            wait_demo_exit
            check "$picture: Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
        fi
    else
        fail "$picture: a box titled vexlor appears ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))"
    fi
    stop_demo
done
rm -f "$workdir/pictures/sparse.jpg"

# Each refusal has its own reason, in plain English, on its own line beside
# the box: a folder, an empty file, a format the loader does not read, a
# damaged PNG (its header's checksum broken) and a WebP bomb that declares
# 30000 x 30000 pixels in a few dozen bytes.
mkdir -p "$workdir/pictures/Pictures"
: >"$workdir/pictures/empty.jpg"
printf '\0\0\0\030ftypheic\0\0\0\0mif1heic' >"$workdir/pictures/photo.heic"
python3 - "$workdir/pictures" <<'PY'
import struct, sys
folder = sys.argv[1]
with open(f'{folder}/cyan.png', 'rb') as f:
    png = bytearray(f.read())
png[29] ^= 0x55
with open(f'{folder}/x.png', 'wb') as f:
    f.write(png)
vp8x = b'VP8X' + struct.pack('<I', 10) + bytes([2, 0, 0, 0]) + (29999).to_bytes(3, 'little') * 2
anim = b'ANIM' + struct.pack('<I', 6) + bytes(6)
body = b'WEBP' + vp8x + anim
with open(f'{folder}/bomb.webp', 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
for case in "Pictures|is a folder" "empty.jpg|the file is empty" \
    "photo.heic|not a picture this program reads (BMP, JPEG, PNG, WebP)" \
    "x.png|damaged PNG (IHDR: CRC error)" "bomb.webp|more pixels than we accept"; do
    picture=${case%%|*}
    reason=${case#*|}
    start_demo "$workdir/elsewhere" "../pictures/$picture"
    if box=$(wait_window '^vexlor$'); then
        pass "$picture: a box titled vexlor appears"
        check "$picture: standard error says why: $reason ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))" \
            test "$(cat "$workdir/demo.log")" = "vexlor: ../pictures/$picture: $reason"
        type_keys Return
        check "$picture: after the box the window appears" eval "wait_window '^Vexlor, OpenGL ' >/dev/null"
        if wid=$(find_window '^Vexlor, OpenGL '); then
            key "$wid" Escape
            wait_demo_exit
            check "$picture: Esc ends the program with exit code 0 (got $exit_code)" test "$exit_code" -eq 0
        fi
    else
        fail "$picture: a box titled vexlor appears ($(head -c 200 "$workdir/demo.log" | tr '\n' '|'))"
    fi
    stop_demo
done

finish
