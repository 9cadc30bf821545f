#!/usr/bin/env bash
# Runs a command inside a fresh Wayland session of its own, drawn in software:
#   scripts/with-wayland.sh COMMAND [ARGS...]
# VEXLOR_COMPOSITOR picks the compositor:
# - sway (the default): headless, on a virtual 1280 x 1024 output, with no
#   input devices of its own (wtype types, grim takes screenshots, swaymsg
#   tells the window tree);
# - cage, a kiosk compositor: headless on its 1280 x 720 output, showing one
#   application at a time; grim takes screenshots, nothing types;
# - mutter (GNOME's compositor) and weston: nested, as a 1280 x 1024 window of
#   an X server of their own (Xvfb, no window manager). The command gets that
#   server as VEXLOR_NESTED_DISPLAY: `import -window root` shows the session
#   and xdotool types into it.
# The command sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR, VEXLOR_COMPOSITOR_PID (and
# SWAYSOCK under sway, VEXLOR_XWAYLAND_DISPLAY under cage: its Xwayland's X
# display, empty where it has none), and no DISPLAY; the session ends with it and its exit
# code is kept. Where the compositor cannot start here it says why and exits
# 77, the tests' code for "skipped".
# sway and cage refuse to run as root. Run as root, this script starts them as
# the unprivileged system user vexlor-test, creating that user when missing;
# the command itself still runs as root, which may use the user's socket.
set -euo pipefail

compositor=${VEXLOR_COMPOSITOR:-sway}
user=vexlor-test
skip() {
    echo "SKIP: no Wayland compositor here: $*" >&2
    exit 77
}
case $compositor in
sway | cage) needs=("$compositor") ;;
mutter) needs=(mutter dbus-daemon Xvfb) ;;
weston) needs=(weston Xvfb) ;;
*) echo "VEXLOR_COMPOSITOR: sway, cage, mutter or weston, not '$compositor'" >&2; exit 2 ;;
esac
for program in "${needs[@]}"; do
    command -v "$program" >/dev/null || skip "$program is not installed (scripts/deps.sh test installs it)"
done

tmp=$(mktemp -d)  # the session's runtime folder: private, as Wayland wants it
cleanup() {
    set +e
    if [[ -n ${compositor_pid:-} ]]; then
        [[ $compositor == sway && -n ${SWAYSOCK:-} ]] && swaymsg exit >/dev/null 2>&1
        for _ in $(seq 30); do kill -0 "$compositor_pid" 2>/dev/null || break; sleep 0.1; done
        kill "$compositor_pid" 2>/dev/null
        wait "$compositor_pid" 2>/dev/null
    fi
    for pid in ${bus_pid:-} ${x_pid:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

as_user=()
if [[ $(id -u) -eq 0 && ($compositor == sway || $compositor == cage) ]]; then
    if ! id "$user" >/dev/null 2>&1; then
        useradd --system --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin \
            --comment "Vexlor tests under a Wayland compositor" "$user" ||
            skip "could not create the user $user for $compositor"
    fi
    chown "$user:" "$tmp"
    as_user=("runuser" -u "$user" --)
fi

# The X server a nested compositor draws into; it picks a free display itself
# and writes its number to the pipe.
nested_x() {
    local fd display
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
    x_pid=$!
    read -r -t 20 -u "$fd" display || skip "Xvfb did not start for $compositor"
    exec {fd}>&-
    export VEXLOR_NESTED_DISPLAY=":$display"
}

clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp")
case $compositor in
sway)
    # No bar, no background program, no key bindings: every key reaches the client.
    echo 'output HEADLESS-1 mode 1280x1024' >"$tmp/sway.config"
    "${as_user[@]}" "${clean_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$tmp/sway.config" >"$tmp/compositor.log" 2>&1 &
    ;;
cage)
    # cage ends with the program it was started with; the command's windows
    # are what it shows meanwhile. That program says which X display cage's
    # Xwayland has, and lets the command's user (root, maybe) reach it.
    "${as_user[@]}" "${clean_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        cage -- sh -c 'xhost "+si:localuser:$1" >/dev/null 2>&1; echo "$DISPLAY" >"$0.part" &&
            mv "$0.part" "$0"; exec sleep infinity' "$tmp/xwayland-display" "$(id -un)" \
        >"$tmp/compositor.log" 2>&1 &
    ;;
mutter)
    nested_x
    # A session bus of its own, which it needs nested.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$tmp/bus" >"$tmp/bus.log" 2>&1 &
    bus_pid=$!
    for _ in $(seq 50); do [[ -S $tmp/bus ]] && break; sleep 0.1; done
    "${clean_env[@]}" DISPLAY="$VEXLOR_NESTED_DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus" \
        MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 mutter --nested --wayland --no-x11 --wayland-display wayland-1 \
        >"$tmp/compositor.log" 2>&1 &
    ;;
weston)
    nested_x
    "${clean_env[@]}" DISPLAY="$VEXLOR_NESTED_DISPLAY" weston --backend=x11-backend.so --use-pixman \
        --width=1280 --height=1024 --socket=wayland-1 --idle-time=0 >"$tmp/compositor.log" 2>&1 &
    ;;
esac
compositor_pid=$!

# Ready once its Wayland socket is there (and sway's command socket).
socket= ipc=
for _ in $(seq 100); do
    socket=$(cd "$tmp" && ls wayland-[0-9] 2>/dev/null | head -1) || true
    [[ $compositor == sway ]] && { ipc=$(ls "$tmp"/sway-ipc.*.sock 2>/dev/null | head -1) || true; }
    [[ -n $socket && ($compositor != sway || -n $ipc) ]] && break
    kill -0 "$compositor_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $socket || ($compositor == sway && -z $ipc) ]] || ! kill -0 "$compositor_pid" 2>/dev/null; then
    tail -5 "$tmp/compositor.log" >&2
    skip "$compositor did not start"
fi
export XDG_RUNTIME_DIR=$tmp WAYLAND_DISPLAY=$socket VEXLOR_COMPOSITOR_PID=$compositor_pid
unset DISPLAY
if [[ $compositor == sway ]]; then
    export SWAYSOCK=$ipc
    swaymsg -t get_version >/dev/null 2>&1 || skip "sway does not answer"
fi
if [[ $compositor == cage ]]; then
    for _ in $(seq 50); do [[ -s $tmp/xwayland-display ]] && break; sleep 0.1; done
    VEXLOR_XWAYLAND_DISPLAY=$(cat "$tmp/xwayland-display" 2>/dev/null) || true
    export VEXLOR_XWAYLAND_DISPLAY
fi

set +e
"$@"
status=$?
set -e
exit $status
