#!/usr/bin/env bash
# Runs a command inside a fresh headless Wayland session: sway on a virtual
# 1280 x 1024 output, drawn in software, with no input devices of its own.
#   scripts/with-wayland.sh COMMAND [ARGS...]
# The command sees WAYLAND_DISPLAY, SWAYSOCK and XDG_RUNTIME_DIR (and no
# DISPLAY); the session ends with it and its exit code is kept. Where no
# compositor can start here it says why and exits 77, the tests' code for
# "skipped".
# sway refuses to run as root. Run as root, this script starts it as the
# unprivileged system user vexlor-test, creating that user when missing; the
# command itself still runs as root, which may use the user's socket.
set -euo pipefail

user=vexlor-test
skip() {
    echo "SKIP: no Wayland compositor here: $*" >&2
    exit 77
}
command -v sway >/dev/null || skip "sway is not installed (scripts/deps.sh test installs it)"

tmp=$(mktemp -d)  # the session's runtime folder: private, as Wayland wants it
cleanup() {
    set +e
    if [[ -n ${sway_pid:-} ]]; then
        [[ -n ${SWAYSOCK:-} ]] && swaymsg exit >/dev/null 2>&1
        for _ in $(seq 30); do kill -0 "$sway_pid" 2>/dev/null || break; sleep 0.1; done
        kill "$sway_pid" 2>/dev/null
        wait "$sway_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

as_user=()
if [[ $(id -u) -eq 0 ]]; then
    if ! id "$user" >/dev/null 2>&1; then
        useradd --system --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin \
            --comment "Vexlor tests under a Wayland compositor" "$user" ||
            skip "could not create the user $user for sway"
    fi
    chown "$user:" "$tmp"
    as_user=(runuser -u "$user" --)
fi

# No bar, no background program, no key bindings: every key reaches the client.
cat >"$tmp/sway.config" <<'CONFIG'
output HEADLESS-1 mode 1280x1024
CONFIG

"${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK XDG_RUNTIME_DIR="$tmp" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$tmp/sway.config" >"$tmp/sway.log" 2>&1 &
sway_pid=$!

# Ready once both its Wayland socket and its command socket are there.
socket= ipc=
for _ in $(seq 100); do
    socket=$(cd "$tmp" && ls wayland-[0-9] 2>/dev/null | head -1) || true
    ipc=$(ls "$tmp"/sway-ipc.*.sock 2>/dev/null | head -1) || true
    [[ -n $socket && -n $ipc ]] && break
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $socket || -z $ipc ]]; then
    tail -5 "$tmp/sway.log" >&2
    skip "sway did not start"
fi
export XDG_RUNTIME_DIR=$tmp WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
unset DISPLAY
swaymsg -t get_version >/dev/null 2>&1 || skip "sway does not answer"

set +e
"$@"
status=$?
set -e
exit $status
