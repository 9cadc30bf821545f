#!/usr/bin/env bash
# The demo under the window managers and compositors a user may have, each in
# a session of its own, with the checks a user makes: the window appears with
# its first frame drawn; F1 opens the information box, which takes the
# keyboard, opens centred on its window, and closes with Enter, after which
# the window takes keys again; Enter maximises and Enter again restores; Esc
# ends the demo with 0; the window closed by the desktop while the box is
# open ends it with 0 and nothing on standard error; a picture that cannot be
# read gets its box, which takes the keyboard; the desktop ending under the
# demo ends it with 1 and one line; and on a compositor with output scales,
# the window at 1, 1.5 and 2.
#   scripts/desktops.sh [--tries N] [--only RUN,...] [--out DIR] [--list] [DESKTOP...]
# A DESKTOP names a row of the table, or every row it begins (sway: sway and
# sway+xwayland; mutter: all three of mutter's), or x11 or wayland; without
# one every desktop runs, one after another. --list names the desktops that
# would run, and runs none. --tries N runs each N times and counts the
# failures of each check. --only runs some of the runs a try is made of: main
# (the window, the box, maximise, Esc), close, missing, lost, scales. The table is printed and written as Markdown to DIR/desktops.md
# (DIR: build/), with each run's screenshots and the demo's standard error in
# DIR/desktops/. The exit code is 1 when a check failed, 0 otherwise.
#
# X11 desktops run on an Xvfb of their own. The Wayland compositors run nested
# in an Xvfb of their own, on their X11 backends, so that their screen can be
# read with `import` and real keys typed into them with xdotool (no
# compositor here takes a virtual keyboard but sway). sway and cage refuse to
# run as root: run as root, they run as the system user vexlor-test (created
# when missing, as scripts/with-wayland.sh does). Every process a desktop's
# run starts carries a mark in its environment; whatever is left of them when
# the run ends (a timeout, a compositor's helpers) is ended by that mark.
#
# Run as root it installs the Debian packages the desktops need when any is
# missing (apt-get); run as another user it names them, and the desktops that
# need them show as not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/scripts/desktops.sh
user=vexlor-test

x11_rows=(openbox xfwm4 metacity mutter-x11 kwin-x11 i3 icewm fluxbox)
wayland_rows=(sway sway+xwayland weston weston+xwayland kwin-wayland kwin-wayland+xwayland
              mutter-wayland mutter-wayland+xwayland cage cage+xwayland)
all_rows=("${x11_rows[@]}" "${wayland_rows[@]}")
checks=(window box box_keys box_centre box_enter keys_back maximise restore esc close missing lost scale1 scale1.5 scale2)
# The runs a try is made of, and the checks each makes.
all_runs=(main close missing lost scales)
declare -A checks_of=(
    [main]="window box box_keys box_centre box_enter keys_back maximise restore esc" [close]="close"
    [missing]="missing" [lost]="lost" [scales]="scale1 scale1.5 scale2")
declare -A heading=(
    [window]="window" [box]="F1 box" [box_keys]="box keys" [box_centre]="box centred"
    [box_enter]="Enter closes" [keys_back]="keys after" [maximise]="maximise" [restore]="restore"
    [esc]="Esc: 0" [missing]="missing picture" [lost]="desktop ends" [scale1]="scale 1"
    [scale1.5]="scale 1.5" [scale2]="scale 2" [close]="closed, box open")

# The Debian packages of a row; those of every row.
common_packages=(xvfb x11-utils x11-xserver-utils xdotool wmctrl imagemagick dbus-daemon
                 libdecor-0-plugin-1-cairo)
packages_of() {
    case $1 in
    openbox) echo openbox ;;
    xfwm4) echo xfwm4 ;;
    metacity) echo metacity ;;
    mutter-x11) echo mutter ;;
    kwin-x11) echo kwin-x11 kwin-style-breeze ;;
    i3) echo i3-wm ;;
    icewm) echo icewm ;;
    fluxbox) echo fluxbox ;;
    sway*) echo sway xwayland ;;
    weston*) echo weston xwayland ;;
    kwin-wayland*) echo kwin-wayland kwin-style-breeze xwayland libglib2.0-bin ;;
    mutter-wayland*) echo mutter xwayland ;;
    cage*) echo cage xwayland ;;
    esac
}

# Ends every process whose environment has NAME=VALUE (TERM, then KILL).
end_marked() {  # end_marked NAME VALUE
    local pid pids signal
    for signal in TERM KILL; do
        pids=()
        for pid in $(grep -lsaFx --null-data "$1=$2" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
            [[ $pid == "$$" || $pid == "$BASHPID" ]] || pids+=("$pid")
        done
        ((${#pids[@]})) || return 0
        kill "-$signal" "${pids[@]}" 2>/dev/null
        sleep 1
    done
}

# ============================================================================
# One row, one try: run in a process group of its own by the table's part
# below (--case ROW DIR); writes DIR/results, a line a check:
# CHECK<tab>pass|fail|na|skip<tab>what was seen (na: what the desktop cannot
# do; skip: not reached, as an earlier step failed).
# ============================================================================
if [[ ${1:-} == --case ]]; then
    row=$2 dir=$3
    mkdir -p "$dir"
    results=$dir/results
    : >"$results"
    export VEXLOR=${VEXLOR:?} VEXLOR_TEXTURE=${VEXLOR_TEXTURE:?}
    # shellcheck source=../tests/e2e/lib.sh
    source "$root/tests/e2e/lib.sh"
    trap 'end_session; rm -rf "$workdir"' EXIT

    result() {  # result CHECK STATUS DETAIL
        printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"
        printf '  %-11s %-4s %s\n' "$1" "$2" "$3"
    }
    passed() { grep -q "^$1"$'\t'"pass"$'\t' "$results"; }

    family=x11 compositor=${row%+xwayland} xclient= bus= comp_pid= bus_pid= x_pid= sess= xauth=
    [[ $row == *+xwayland ]] && xclient=1
    case $compositor in
    sway | weston | kwin-wayland | mutter-wayland | cage) family=wayland ;;
    esac

    # ---- the session ------------------------------------------------------------

    # The desktop's processes run with HOME and the XDG folders in the
    # session's own folder, so that nothing they write is left outside it,
    # and with its mark, by which end_session finds what they leave. Each is
    # started with env itself, not through a function, so that the id kept of
    # it is the program's own, which a signal to it ends.
    as_user=()
    new_session_folder() {
        sess=$(mktemp -d /tmp/vexlor-desktop.XXXXXX)
        sess_env=(-u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS
                  HOME="$sess/home" XDG_CONFIG_HOME="$sess/config" XDG_CACHE_HOME="$sess/cache"
                  XDG_DATA_HOME="$sess/data" XDG_RUNTIME_DIR="$sess/run" GSETTINGS_BACKEND=keyfile
                  NO_AT_BRIDGE=1 VEXLOR_DESKTOPS_SESSION="$sess")
        mkdir -p "$sess"/{home,config,cache,data,run}
        chmod 700 "$sess/run"
        if [[ $(id -u) -eq 0 && ($compositor == sway || $compositor == cage) ]]; then
            chown -R "$user:" "$sess"
            as_user=(runuser -u "$user" --)
        fi
    }

    # An Xvfb of its own (the screen WxH); sets outer and x_pid.
    start_xvfb() {
        local fd d
        exec {fd}<> <(:)
        Xvfb -displayfd "$fd" -screen 0 "${1}x24" -nolisten tcp -noreset >"$sess/xvfb.log" 2>&1 &
        x_pid=$!
        read -r -t 20 -u "$fd" d || { exec {fd}>&-; return 1; }
        exec {fd}>&-
        outer=:$d
    }

    start_bus() {
        env "${sess_env[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:path=$sess/bus" \
            >"$sess/bus.log" 2>&1 &
        bus_pid=$!
        wait_until 5 test -S "$sess/bus" || return 1
        bus=unix:path=$sess/bus
    }

    wm_ready() { DISPLAY=$outer xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

    # The X11 desktop on its Xvfb; sets comp_pid, xdisp.
    start_x11_desktop() {
        local wm=() extra=()
        case $row in
        openbox) wm=(openbox --sm-disable) ;;
        xfwm4) wm=(xfwm4 --compositor=off --sm-client-disable) ;;
        metacity) wm=(metacity --sm-disable) ;;
        mutter-x11) wm=(mutter --x11 --replace --sm-disable) ;;
        kwin-x11) wm=(kwin_x11 --replace) extra=(QT_QPA_PLATFORM=xcb) ;;
        i3)
            # No bar and no key bindings: every key reaches the windows.
            printf 'font pango:DejaVu Sans 10\n' >"$sess/i3.config"
            wm=(i3 -c "$sess/i3.config")
            ;;
        icewm) wm=(icewm) extra=(ICEWM_PRIVCFG="$sess/config/icewm") ;;
        fluxbox) wm=(fluxbox -log "$sess/fluxbox.log") ;;
        esac
        start_xvfb 1280x1024 || return 1
        case $row in mutter-x11 | kwin-x11 | metacity | xfwm4) start_bus || return 1 ;; esac
        env "${sess_env[@]}" DISPLAY="$outer" ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} "${extra[@]}" "${wm[@]}" \
            >"$sess/desktop.log" 2>&1 &
        comp_pid=$!
        wait_until 20 wm_ready || { echo "the window manager did not claim the screen" >&2; return 1; }
        sleep 1  # its own windows (panels, backgrounds) come up
        xdisp=$outer comp_win=root
    }

    # The one window of the outer X server: the nested compositor's output.
    compositor_window() {
        DISPLAY=$outer xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1; exit}'
    }

    # The Wayland compositor nested in its Xvfb at SCALE; sets comp_pid,
    # wl_socket and, with an X client, xdisp and xauth.
    start_wayland_desktop() {
        local scale=$1 w h
        start_xvfb 2600x2100 || return 1
        case $compositor in
        sway)
            {
                echo "output X11-1 mode 1280x1024 scale $scale"
                echo "default_border normal"
                if [[ -n $xclient ]]; then echo "exec sh -c 'echo \"\$DISPLAY\" >$sess/run/x-display'"
                else echo "xwayland disable"; fi
                # The X server is sway's user's; the demo runs as root.
                [[ -n $xclient && ${#as_user[@]} -gt 0 ]] && echo "exec xhost +si:localuser:root"
            } >"$sess/sway.config"
            "${as_user[@]}" "$(command -v env)" "${sess_env[@]}" VEXLOR_DESKTOPS_MARK="$VEXLOR_DESKTOPS_MARK" \
                DISPLAY="$outer" WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 WLR_RENDERER=pixman \
                sway -c "$sess/sway.config" >"$sess/desktop.log" 2>&1 &
            comp_pid=$!
            ;;
        weston)
            {
                printf '[core]\nidle-time=0\nxwayland=%s\n' "$([[ -n $xclient ]] && echo true || echo false)"
                printf '[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n'
            } >"$sess/weston.ini"
            w=$(awk -v s="$scale" 'BEGIN {print int(1280 / s)}') h=$(awk -v s="$scale" 'BEGIN {print int(1024 / s)}')
            env "${sess_env[@]}" DISPLAY="$outer" weston --config="$sess/weston.ini" --backend=x11-backend.so --use-pixman \
                --width="$w" --height="$h" --scale="$scale" --socket=wayland-1 >"$sess/desktop.log" 2>&1 &
            comp_pid=$!
            ;;
        kwin-wayland)
            start_bus || return 1
            # kwin_wayland carries a file capability that a container may not
            # grant; a copy without it runs the same.
            cp "$(command -v kwin_wayland)" "$sess/kwin_wayland"
            w=$(awk -v s="$scale" 'BEGIN {print int(1280 / s + 0.5)}') h=$(awk -v s="$scale" 'BEGIN {print int(1024 / s + 0.5)}')
            local x=()
            # The program kwin starts with its X server tells where that is
            # (kwin splits a command given it at the spaces: a script file).
            printf '#!/bin/sh\nenv >"$XDG_RUNTIME_DIR/x-env"\nexec sleep 100000\n' >"$sess/x-env.sh"
            chmod +x "$sess/x-env.sh"
            [[ -n $xclient ]] && x=(--xwayland -- "$sess/x-env.sh")
            env "${sess_env[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" "$sess/kwin_wayland" --x11-display "$outer" \
                --width "$w" --height "$h" --scale "$scale" --socket wayland-1 --no-lockscreen \
                --no-global-shortcuts "${x[@]}" >"$sess/desktop.log" 2>&1 &
            comp_pid=$!
            ;;
        mutter-wayland)
            start_bus || return 1
            # Scales between whole numbers are an experimental feature of
            # mutter 43's.
            mkdir -p "$sess/config/glib-2.0/settings"
            printf "[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n" \
                >"$sess/config/glib-2.0/settings/keyfile"
            local x=(--no-x11)
            [[ -n $xclient ]] && x=()
            env "${sess_env[@]}" DISPLAY="$outer" DBUS_SESSION_BUS_ADDRESS="$bus" MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 \
                MUTTER_DEBUG_DUMMY_MONITOR_SCALES="$scale" mutter --nested --wayland "${x[@]}" \
                --wayland-display wayland-1 >"$sess/desktop.log" 2>&1 &
            comp_pid=$!
            ;;
        cage)
            # cage shows the program it starts; the demo's windows come beside it.
            local helper="echo \"\$DISPLAY\" >$sess/run/x-display; "
            [[ ${#as_user[@]} -gt 0 ]] && helper+="xhost +si:localuser:root >/dev/null; "
            helper+="exec sleep 100000"
            "${as_user[@]}" "$(command -v env)" "${sess_env[@]}" VEXLOR_DESKTOPS_MARK="$VEXLOR_DESKTOPS_MARK" \
                DISPLAY="$outer" WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 WLR_RENDERER=pixman \
                cage -- sh -c "$helper" >"$sess/desktop.log" 2>&1 &
            comp_pid=$!
            ;;
        esac
        # Ready once its socket and its output window are there.
        wl_socket=
        for _ in $(seq 200); do
            [[ -S $sess/run/wayland-1 ]] && wl_socket=wayland-1
            [[ -S $sess/run/wayland-0 ]] && wl_socket=wayland-0
            [[ -n $wl_socket ]] && comp_win=$(compositor_window) && [[ -n $comp_win ]] && break
            kill -0 "$comp_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [[ -z $wl_socket || -z ${comp_win:-} ]]; then
            echo "$compositor did not start: $(tail -3 "$sess/desktop.log" | tr '\n' '|')" >&2
            return 1
        fi
        [[ $compositor == sway ]] && export SWAYSOCK=$(ls "$sess"/run/sway-ipc.*.sock 2>/dev/null | head -1)
        # The pointer in the output, whose X window then has the keyboard
        # (an X server without a window manager gives it to the window under
        # the pointer); near its bottom right corner.
        read -r _ _ cw_w cw_h <<<"$(DISPLAY=$outer client_geometry "$comp_win")"
        DISPLAY=$outer xdotool mousemove $((cw_w - 30)) $((cw_h - 30))
        sleep 1
        [[ -z $xclient ]] && return 0
        # The compositor's X server, for the demo as an X11 client.
        xdisp= xauth=
        for _ in $(seq 150); do
            case $compositor in
            sway | cage) [[ -s $sess/run/x-display ]] && xdisp=$(cat "$sess/run/x-display") ;;
            weston) xdisp=$(grep -o 'xserver listening on display :[0-9]*' "$sess/desktop.log" | grep -o ':[0-9]*') ;;
            kwin-wayland)
                if [[ -s $sess/run/x-env ]]; then
                    xdisp=$(sed -n 's/^DISPLAY=//p' "$sess/run/x-env")
                    xauth=$(sed -n 's/^XAUTHORITY=//p' "$sess/run/x-env")
                fi
                ;;
            mutter-wayland)
                xdisp=$(grep -o 'Using public X11 display :[0-9]*' "$sess/desktop.log" | grep -o ':[0-9]*')
                xauth=$(ls "$sess"/run/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
                ;;
            esac
            [[ -n $xdisp ]] && xon xprop -root >/dev/null 2>&1 && break
            sleep 0.2
        done
        if [[ -z $xdisp ]] || ! xon xprop -root >/dev/null 2>&1; then
            echo "$compositor offers no X server here (display ${xdisp:-none})" >&2
            return 1
        fi
        sleep 0.5
    }

    start_session() {  # start_session [SCALE]
        scale=${1:-1}
        new_session_folder
        if [[ $family == x11 ]]; then start_x11_desktop; else start_wayland_desktop "$scale"; fi
    }

    # Ends what the session started: the demo, the desktop, its bus and its
    # X server, each by its id; what the mark finds left after them too.
    end_session() {
        local pid
        stop_demo
        for pid in ${comp_pid:-} ${bus_pid:-} ${x_pid:-}; do
            kill -TERM "$pid" 2>/dev/null
        done
        for pid in ${comp_pid:-} ${bus_pid:-} ${x_pid:-}; do
            for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        done
        comp_pid= bus_pid= x_pid= bus= xdisp= xauth= comp_win=
        [[ -n ${sess:-} ]] && end_marked VEXLOR_DESKTOPS_SESSION "$sess"
        [[ -n ${sess:-} ]] && rm -rf "$sess"
        sess=
    }

    # ---- what the user sees and does ------------------------------------------

    # A command against the X server the demo uses as an X11 client.
    xon() { DISPLAY=$xdisp XAUTHORITY=${xauth:-} "$@"; }

    # The screen as the user sees it: the X11 desktop's, or the compositor's
    # output.
    screen() { DISPLAY=$outer import -window "$comp_win" "$1" 2>/dev/null; }
    press() { DISPLAY=$outer xdotool key --delay 30 "$@"; }

    # Starts the demo as the row has it: a Wayland client, or an X11 one.
    run_demo() {  # run_demo LOG [ARGS...]
        local log=$1
        shift
        mkdir -p "$workdir/run"
        cp "$VEXLOR_TEXTURE" "$workdir/run/tekstura.bmp"
        if [[ $family == x11 || -n $xclient ]]; then
            (cd "$workdir/run" && exec env -u WAYLAND_DISPLAY VEXLOR_DESKTOPS_SESSION="$sess" DISPLAY="$xdisp" XAUTHORITY="${xauth:-}" \
                SDL_VIDEODRIVER=x11 "$VEXLOR" "$@" 2>"$log" >/dev/null) &
        else
            (cd "$workdir/run" && exec env -u DISPLAY VEXLOR_DESKTOPS_SESSION="$sess" XDG_RUNTIME_DIR="$sess/run" WAYLAND_DISPLAY="$wl_socket" \
                SDL_VIDEODRIVER=wayland ${protocol_log:+WAYLAND_DEBUG=client} "$VEXLOR" "$@" 2>"$log" >/dev/null) &
        fi
        demo_pid=$!
    }

    # How the desktop tells what is where: X11 (the demo's X server),
    # sway's tree, KWin's scripts, or the screen alone.
    if [[ $family == x11 || -n $xclient ]]; then tell=x11
    else
        case $compositor in
        sway) tell=sway ;;
        kwin-wayland) tell=kwin ;;
        *) tell=screen ;;
        esac
    fi

    # Pixels of the screen for desktop units (the compositor's scale).
    px() { awk -v v="$1" -v s="$scale" 'BEGIN {printf "%d", v * s + 0.5}'; }
    scaled() { local a b c d; read -r a b c d <<<"$1"; echo "$(px "$a") $(px "$b") $(px "$c") $(px "$d")"; }

    # sway's tree: "frame_x frame_y frame_w frame_h content_x content_y
    # content_w content_h focused floating" of the window whose title the
    # regular expression matches.
    sway_node() {
        swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, re, sys
def nodes(n, floating=False):
    yield n, floating
    for c in n.get("nodes", []): yield from nodes(c, floating)
    for c in n.get("floating_nodes", []): yield from nodes(c, True)
for n, f in nodes(json.load(sys.stdin)):
    if n.get("pid") and re.search(sys.argv[1], n.get("name") or ""):
        r, w, d = n["rect"], n["window_rect"], n["deco_rect"]
        print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"],
              r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], int(n["focused"]), int(f))
        break
else:
    sys.exit(1)' "$1"
    }

    # KWin's windows, by a script of the test's own: a line a window,
    # "caption|x,y,w,h (frame)|active".
    # (A tag of its own for each query, as each is asked from a subshell that
    # keeps no count, and the log keeps every earlier answer.)
    kwin_windows() {
        kwin_script 'var ws = workspace.clientList();
for (var i = 0; i < ws.length; i++) {
    var w = ws[i], f = w.frameGeometry;
    print(TAG + w.caption + "|" + f.x + "," + f.y + "," + f.width + "," + f.height + "|" + (w === workspace.activeClient));
}'
    }
    # kwin_script JS: runs the script in KWin; what it prints after TAG is
    # its output.
    kwin_script() {
        local tag="VXQ$(date +%s%N)$RANDOM" script=$sess/query.js
        printf 'var TAG = "%s|";\n%s\n' "$tag" "$1" >"$script"
        local call=(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method)
        DBUS_SESSION_BUS_ADDRESS=$bus "${call[@]}" org.kde.kwin.Scripting.loadScript "$script" "$tag" >/dev/null 2>&1 || return 1
        DBUS_SESSION_BUS_ADDRESS=$bus "${call[@]}" org.kde.kwin.Scripting.start >/dev/null 2>&1
        for _ in $(seq 20); do grep -aq "$tag|" "$sess/desktop.log" && break; sleep 0.05; done
        DBUS_SESSION_BUS_ADDRESS=$bus "${call[@]}" org.kde.kwin.Scripting.unloadScript "$tag" >/dev/null 2>&1
        grep -a "$tag|" "$sess/desktop.log" | sed "s/^.*$tag|//"
    }
    kwin_window() {  # kwin_window TITLE-REGEX: "x y w h active" of the first
        kwin_windows | awk -F'|' -v re="$1" '$1 ~ re {split($2, g, ","); print g[1], g[2], g[3], g[4], ($3 == "true"); found = 1; exit}
            END {exit !found}'
    }

    # The screen alone: the demo's client area is the black rectangle of its
    # background, a box the white rectangle of its face and button row. Both
    # "x y w h" in the screen's pixels; none when there is no such rectangle
    # of some size.
    black_area() {  # black_area SHOT
        local g
        g=$(convert "$1" -colorspace Gray -threshold 1.5% -negate -morphology Open Square:6 \
            -bordercolor black -border 1 -format '%@' info: 2>/dev/null) || return 1
        rect_of "$g" 100
    }
    white_area() {  # white_area SHOT
        local g
        g=$(convert "$1" -colorspace Gray -threshold 92% -morphology Open Square:20 \
            -bordercolor black -border 1 -format '%@' info: 2>/dev/null) || return 1
        rect_of "$g" 80
    }
    rect_of() {  # rect_of WxH+X+Y LEAST: "x y w h" less the border of 1
        [[ $1 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
        ((BASH_REMATCH[1] >= $2 && BASH_REMATCH[2] >= $2)) || return 1
        echo "$((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    }

    shot=$workdir/screen.png
    # "x y w h": the main window's client area on the screen, in its pixels.
    main_area() {
        local id n
        case $tell in
        x11)
            id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} find_window '^Vexlor, OpenGL ') || return 1
            scaled "$(xon client_geometry "$id")"
            ;;
        sway) n=$(sway_node '^Vexlor, OpenGL ') || return 1; read -r -a f <<<"$n"; scaled "${f[*]:4:4}" ;;
        kwin) n=$(kwin_window '^Vexlor, OpenGL ') || return 1; read -r -a f <<<"$n"; scaled "${f[*]:0:4}" ;;
        screen)
            screen "$shot" || return 1
            if [[ $compositor == cage ]]; then identify -format '0 0 %w %h\n' "$shot"; else black_area "$shot"; fi
            ;;
        esac
    }
    # "x y w h": the frame of the window of that title (TVexlor, vexlor, or
    # the main window's), in the screen's pixels; for the screen alone the
    # client areas, as the frames are not told apart from the background.
    frame_of() {  # frame_of TITLE-REGEX
        local id n
        # sway's X server is not told the frames sway draws around X11
        # windows (no _NET_FRAME_EXTENTS): its tree has them.
        case $([[ $compositor == sway ]] && echo sway || echo "$tell") in
        x11) id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} find_window "$1") || return 1; scaled "$(xon frame_geometry "$id")" ;;
        sway) n=$(sway_node "$1") || return 1; read -r -a f <<<"$n"; scaled "${f[*]:0:4}" ;;
        kwin) n=$(kwin_window "$1") || return 1; read -r -a f <<<"$n"; scaled "${f[*]:0:4}" ;;
        screen)
            screen "$shot" || return 1
            if [[ $1 == '^Vexlor, OpenGL ' ]]; then main_area; else white_area "$shot"; fi
            ;;
        esac
    }
    box_shown() { frame_of "$1" >/dev/null; }  # box_shown TITLE-REGEX

    # Whether the window of that title has the keyboard: yes, no, or unknown
    # where the desktop does not tell.
    keyboard_of() {  # keyboard_of TITLE-REGEX
        local id n
        case $tell in
        x11)
            id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} find_window "$1") || { echo no; return; }
            if DISPLAY=$xdisp XAUTHORITY=${xauth:-} has_keyboard "$id"; then echo yes; else echo no; fi
            ;;
        sway) n=$(sway_node "$1") || { echo no; return; }; read -r -a f <<<"$n"; ((f[8])) && echo yes || echo no ;;
        kwin) n=$(kwin_window "$1") || { echo no; return; }; read -r -a f <<<"$n"; ((f[4])) && echo yes || echo no ;;
        screen) echo unknown ;;
        esac
    }
    keyboard_owner_now() {
        case $tell in
        x11) DISPLAY=$xdisp XAUTHORITY=${xauth:-} keyboard_owner ;;
        sway) swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []): yield from nodes(c)
print(next((repr(n.get("name")) + " has it" for n in nodes(json.load(sys.stdin)) if n.get("focused")), "nothing has it"))' ;;
        kwin) kwin_windows | awk -F'|' '$3 == "true" {print "\"" $1 "\" has it"; f = 1} END {if (!f) print "nothing has it"}' ;;
        *) echo "the desktop does not tell" ;;
        esac
    }

    # Maximised: the desktop's state where it has one, or a client area
    # nearly as large as the screen.
    maximised() {
        local id x y w h sw sh
        if [[ $tell == x11 ]]; then
            id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} find_window '^Vexlor, OpenGL ') || return 1
            DISPLAY=$xdisp XAUTHORITY=${xauth:-} is_maximised "$id"
            return
        fi
        read -r x y w h <<<"$(main_area)" || return 1
        screen "$shot" || return 1
        read -r sw sh <<<"$(identify -format '%w %h' "$shot")"
        ((w * 10 >= sw * 9 && h * 10 >= sh * 8))
    }

    # The cube's first frame: clearly coloured pixels of the picture in the
    # client area (lit grey ones for the untextured cube).
    drawn() {  # drawn textured|grey: the client area shows the cube
        local a n
        a=$(main_area) || return 1
        screen "$shot" || return 1
        if [[ $1 == textured ]]; then n=$(coloured_pixels "$shot" $(wh_xy $a)) || return 1
        else n=$(lit_pixels_in "$shot" $(wh_xy $a)) || return 1; fi
        drawn_pixels=$n
        ((n > 3000))
    }
    wh_xy() { echo "$3 $4 $1 $2"; }  # "x y w h" as lib.sh's regions, "w h x y"
    lit_pixels_in() {  # lit_pixels_in FILE W H X Y
        region_inside "$@" || return 1
        convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace Gray -threshold "$(level_percent 60)" \
            -format '%[fx:int(w*h*mean+0.5)]' info:
    }

    # The blue room (N) at the middle of the client area's left and right
    # edges, its walls: the demo takes keys. The top corners may be a title
    # bar; the bottom ones may be none of the window's (native cage puts the
    # surface in the output's corner, libdecor's title bar above the output,
    # and leaves the title bar's height of rows empty below the window). The
    # client area is the one found before N: where only the screen tells, it
    # is found as black, which the room is not.
    room_shown() {
        local x y w h xy rgb r g b
        read -r x y w h <<<"$room_area" || return 1
        screen "$shot" || return 1
        for xy in "$((x + 4)) $((y + h / 2 - 6))" "$((x + w - 16)) $((y + h / 2 - 6))"; do
            rgb=$(mean_rgb "$shot" 12 12 $xy) || return 1
            read -r r g b <<<"$rgb"
            (($1)) || return 1
        done
    }
    keys_reach_main() {
        room_area=$(main_area) || return 1
        press n
        wait_until 5 room_shown 'b > 12 && b > r + 8 && b > g + 8' || return 1
        press n
        wait_until 5 room_shown 'r < 12 && g < 12 && b < 12'
    }

    # The user clicks into the window's client area, near its bottom left
    # corner, where the scene does not reach, to give it the keyboard.
    click_main() {
        local x y w h ox oy
        read -r x y w h <<<"$(main_area)" || return 1
        DISPLAY=$outer xdotool mousemove $((x + 25)) $((y + h - 25)) click 1
        sleep 0.5
    }

    same_area() {  # same_area "x y w h" "x y w h": within 2 pixels
        local a b i
        read -r -a a <<<"$1"
        read -r -a b <<<"$2"
        ((${#a[@]} == 4 && ${#b[@]} == 4)) || return 1
        for i in 0 1 2 3; do ((a[i] - b[i] <= 2 && b[i] - a[i] <= 2)) || return 1; done
    }
    centre_of() { local x y w h; read -r x y w h <<<"$1"; echo "$((x + w / 2)) $((y + h / 2))"; }
    stderr_lines() { grep -c '' "$1"; }
    # state: whether the demo still runs, or how it ended (not in a subshell:
    # it waits for the demo).
    demo_state() {
        local c
        if kill -0 "$demo_pid" 2>/dev/null; then state="the demo runs"; return; fi
        wait "$demo_pid"
        c=$?
        demo_pid=
        if ((c > 128)); then state="the demo crashed (signal $((c - 128)))"; else state="the demo ended with $c"; fi
    }
    first_line() { head -c 200 "$1" | head -1; }
    short_log() { head -c 300 "$1" | tr '\n' '|'; }

    # ---- the runs ----------------------------------------------------------------------

    # The window, the box, maximise and restore, Esc.
    main_run() {
        local log=$dir/main.log area b o k dx dy before
        run_demo "$log"
        if ! wait_until 20 drawn textured; then
            screen "$dir/window.png"
            demo_state
            result window fail "no window with the cube within 20 s, $state ($(short_log "$log"))"
            for c in box box_keys box_centre box_enter keys_back maximise restore esc; do result "$c" skip "no window"; done
            return
        fi
        screen "$dir/window.png"
        area=$(main_area)
        result window pass "client area ${area// /,} (x,y,w,h px), $drawn_pixels pixels of the picture"
        sleep 1

        # F1, the box.
        click_main
        press F1
        if ! wait_until 5 box_shown '^TVexlor$'; then
            screen "$dir/box.png"
            result box fail "F1 showed no box within 5 s (keyboard: $(keyboard_owner_now))"
            for c in box_keys box_centre box_enter; do result "$c" skip "no box"; done
        else
            sleep 0.7
            screen "$dir/box.png"
            result box pass "shown"
            k=$(keyboard_of '^TVexlor$')
            for _ in $(seq 20); do [[ $k == no ]] || break; sleep 0.25; k=$(keyboard_of '^TVexlor$'); done
            case $k in
            yes) result box_keys pass "the box has the keyboard" ;;
            no) result box_keys fail "$(keyboard_owner_now)" ;;
            unknown) box_keys_by_enter=1 ;;
            esac
            b=$(frame_of '^TVexlor$') o=$(frame_of '^Vexlor, OpenGL ')
            read -r bx by <<<"$(centre_of "$b")"
            read -r ox oy <<<"$(centre_of "$o")"
            dx=$((bx - ox)) dy=$((by - oy))
            what="box ${b// /,} centre $bx,$by; window ${o// /,} centre $ox,$oy: off by $dx,$dy px"
            [[ $tell == screen ]] && what="client areas: $what"
            if ((dx <= 5 && -dx <= 5 && dy <= 5 && -dy <= 5)); then result box_centre pass "$what"
            elif [[ $family == wayland && -z $xclient ]]; then
                result box_centre na "the compositor places it: $what"
            else result box_centre fail "$what"; fi
            press Return
            if wait_until 5 eval '! box_shown "^TVexlor$"'; then
                result box_enter pass "Enter closed it"
                [[ -n ${box_keys_by_enter:-} ]] && result box_keys pass "the desktop does not tell; Enter reached it"
            else
                screen "$dir/box-after-enter.png"
                result box_enter fail "still shown 5 s after Enter (keyboard: $(keyboard_owner_now))"
                [[ -n ${box_keys_by_enter:-} ]] && result box_keys fail "Enter did not reach it"
                press Escape
                wait_until 3 eval '! box_shown "^TVexlor$"'
            fi
        fi
        box_keys_by_enter=

        # Keys reach the window again after the box, without a click.
        if [[ $compositor == weston ]]; then
            result keys_back na "weston 10 gives it to no window: after a box, and it has no activation protocol to take it back"
        elif passed box_enter; then
            if keys_reach_main; then result keys_back pass "N shows and hides the room, no click needed"
            else
                screen "$dir/keys-after-box.png"
                result keys_back fail "N typed after the box changed nothing (keyboard: $(keyboard_owner_now))"
            fi
        else
            result keys_back skip "the box did not close"
        fi

        # Enter maximises, Enter restores.
        click_main
        before=$(main_area)
        case $row in
        i3 | sway | sway+xwayland)
            press Return
            sleep 1
            press Return
            sleep 1
            if kill -0 "$demo_pid" 2>/dev/null && drawn textured; then
                result maximise na "a tiler does not maximise: the window fills its tile"
                result restore na "a tiler does not maximise"
            else
                result maximise fail "Enter under a tiler: the window is gone ($(short_log "$log"))"
                result restore skip "no window"
            fi
            ;;
        cage | cage+xwayland)
            result maximise na "a kiosk does not maximise: the window fills the output"
            result restore na "a kiosk does not maximise"
            ;;
        *)
            press Return
            if wait_until 5 maximised; then
                sleep 1
                screen "$dir/maximised.png"
                result maximise pass "client area $(main_area | tr ' ' ',')"
                press Return
                if wait_until 5 eval '! maximised'; then
                    sleep 1
                    area=$(main_area)
                    screen "$dir/restored.png"
                    if same_area "$area" "$before"; then result restore pass "back to ${area// /,}"
                    else result restore fail "restored to ${area// /,}, was ${before// /,}"; fi
                else
                    result restore fail "still maximised 5 s after the second Enter"
                fi
            else
                screen "$dir/maximise.png"
                result maximise fail "not maximised 5 s after Enter (client area $(main_area | tr ' ' ','); keyboard: $(keyboard_owner_now))"
                result restore skip "not maximised"
            fi
            ;;
        esac

        click_main
        press Escape
        wait_demo_exit 5
        if ((exit_code == 0)); then result esc pass "exit code 0 after $((took / 10)).$((took % 10)) s"
        else result esc fail "exit code $exit_code ($(short_log "$log"))"; fi
    }

    # The desktop closes the main window while its F1 box is open (the window
    # manager's close, as its title bar's button sends it): the demo ends
    # with 0 and says nothing. The moment after the box appears differs from
    # try to try.
    close_run() {
        local log=$dir/close.log id how
        # wmctrl's request where the window manager takes it, else sway's own.
        if [[ $tell == x11 ]] && xon xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_CLOSE_WINDOW'; then
            how=wmctrl
        elif [[ $compositor == sway ]]; then
            how=swaymsg
        elif [[ $tell == kwin ]]; then
            how=kwin
        elif [[ $tell == x11 ]]; then
            result close na "the window manager takes no close request: no _NET_CLOSE_WINDOW"
            return
        else
            result close na "not tried: the compositor takes no close request from outside"
            return
        fi
        run_demo "$log"
        if ! wait_until 20 drawn textured; then
            result close skip "no window"
            stop_demo
            return
        fi
        sleep 0.5
        click_main
        press F1
        if ! wait_until 5 box_shown '^TVexlor$'; then
            result close skip "no box"
            stop_demo
            return
        fi
        sleep "0.$((${VEXLOR_DESKTOPS_TRY:-1} % 10))"
        if [[ $how == wmctrl ]]; then
            id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} find_window '^Vexlor, OpenGL ')
            xon wmctrl -i -c "$id"
            what="wmctrl -c"
        elif [[ $how == kwin ]]; then
            kwin_script 'var ws = workspace.clientList();
for (var i = 0; i < ws.length; i++) if (/^Vexlor, OpenGL /.test(ws[i].caption)) ws[i].closeWindow();' >/dev/null
            what="KWin's close"
        else
            swaymsg '[title="^Vexlor, OpenGL "] kill' >/dev/null
            what="swaymsg kill"
        fi
        wait_demo_exit 5
        if ((exit_code == 0)) && [[ ! -s $log ]]; then
            result close pass "$what: exit code 0 after $((took / 10)).$((took % 10)) s, nothing on standard error"
        elif ((exit_code == 124)); then
            result close fail "$what: the demo did not end within 5 s ($(short_log "$log"))"
        else
            result close fail "$what: exit code $exit_code, $(stderr_lines "$log") lines: $(short_log "$log")"
        fi
    }

    # A picture that cannot be read: its box first, with the keyboard.
    missing_run() {
        local log=$dir/missing.log k what
        run_demo "$log" "$workdir/missing.bmp"
        if ! wait_until 20 box_shown '^vexlor$'; then
            screen "$dir/missing.png"
            demo_state
            result missing fail "no box within 20 s, $state ($(short_log "$log"))"
            stop_demo
            return
        fi
        sleep 0.7
        screen "$dir/missing.png"
        k=$(keyboard_of '^vexlor$')
        for _ in $(seq 20); do [[ $k == no ]] || break; sleep 0.25; k=$(keyboard_of '^vexlor$'); done
        if [[ $k == no ]]; then
            result missing fail "the box is shown without the keyboard ($(keyboard_owner_now))"
            stop_demo
            return
        fi
        press Return
        if ! wait_until 5 eval '! box_shown "^vexlor$"'; then
            result missing fail "the box is shown; Enter did not close it (keyboard: $(keyboard_owner_now))"
            stop_demo
            return
        fi
        if ! wait_until 10 drawn grey; then
            screen "$dir/missing-window.png"
            demo_state
            result missing fail "Enter closed the box; then no window with the cube within 10 s, $state"
            stop_demo
            return
        fi
        screen "$dir/missing-window.png"
        what="shown, Enter closed it"
        [[ $k == yes ]] && what="shown with the keyboard, Enter closed it"
        if [[ $(stderr_lines "$log") == 1 ]] && grep -q 'missing.bmp' "$log"; then
            result missing pass "$what, one line: $(first_line "$log")"
        else
            result missing fail "$what, but standard error is $(stderr_lines "$log") lines: $(short_log "$log")"
        fi
        click_main
        press Escape
        wait_demo_exit 5
    }

    # The desktop ends under the demo: exit code 1 and one line. On X11 the
    # window manager's end alone leaves the demo running; the X server's is
    # the display's.
    lost_run() {
        local log=$dir/lost.log what=
        run_demo "$log"
        if ! wait_until 20 drawn textured; then
            result lost skip "no window"
            return
        fi
        sleep 1
        if [[ $family == x11 ]]; then
            kill -TERM "$comp_pid"
            wait "$comp_pid" 2>/dev/null
            comp_pid=
            sleep 2
            if ! kill -0 "$demo_pid" 2>/dev/null; then
                wait_demo_exit 1
                result lost fail "the window manager's end ended the demo (code $exit_code: $(short_log "$log"))"
                return
            fi
            what="the window manager ended, the demo ran on; then the X server ended: "
            kill -TERM "$x_pid"
            wait_demo_exit 5
            wait "$x_pid" 2>/dev/null
            x_pid=
        else
            what="the compositor ended: "
            kill -TERM "$comp_pid"
            wait_demo_exit 5
        fi
        if ((exit_code == 1)) && [[ $(stderr_lines "$log") == 1 ]] && grep -q '^vexlor: the display was lost (' "$log"; then
            result lost pass "$what""code 1 after $((took / 10)).$((took % 10)) s, $(first_line "$log")"
        elif ((exit_code == 124)); then
            result lost fail "$what""the demo did not end within 5 s ($(short_log "$log"))"
        else
            result lost fail "$what""code $exit_code, $(stderr_lines "$log") lines: $(short_log "$log")"
        fi
    }

    # At a scale of the compositor's: the window appears, and its drawable
    # has the output's pixels: the size the compositor gives the window, in
    # its units, times the scale (not that size, shown enlarged). A Wayland
    # client's sizes are read from its protocol log (the nested compositors
    # show their output at its size in units, so their screen cannot tell);
    # an X11 client's from its X server.
    scale_run() {  # scale_run SCALE (in a session at that scale)
        local s=$1 key=scale$1 log=$dir/scale-$1.log id dw dh
        if [[ -n $xclient || $family == x11 ]]; then
            run_demo "$log"
            if ! id=$(DISPLAY=$xdisp XAUTHORITY=${xauth:-} wait_window '^Vexlor, OpenGL '); then
                screen "$dir/scale-$s.png"
                result "$key" fail "no window within 20 s ($(short_log "$log"))"
                return
            fi
            sleep 1.5
            screen "$dir/scale-$s.png"
            read -r _ _ dw dh <<<"$(xon client_geometry "$id")"
            if [[ $s == 1 ]]; then
                result "$key" pass "a ${dw}x$dh drawable, shown at its own pixels"
            else
                result "$key" na "Xwayland enlarges X11 windows: a ${dw}x$dh drawable shown at $s times its size (SDL 2.26 scales nothing on X11)"
            fi
            stop_demo
            return
        fi
        protocol_log=1
        run_demo "$log"
        protocol_log=
        if ! wait_until 20 full_drawable "$log" "$s"; then
            screen "$dir/scale-$s.png"
            if [[ -z $units ]]; then
                result "$key" fail "no window within 20 s ($(grep -v '^\[' "$log" | head -c 200 | tr '\n' '|'))"
            else
                result "$key" fail "the window is ${units/ /x} units, its largest buffers ${buffers:-none}: shown enlarged"
            fi
            stop_demo
            return
        fi
        sleep 1
        screen "$dir/scale-$s.png"
        result "$key" pass "a ${drawable} drawable for ${units/ /x} units at scale $s"
        stop_demo
    }
    # full_drawable LOG SCALE: the window's size (units: "w h", the last the
    # compositor gave it), and a buffer of the demo's as wide as that times
    # the scale and as high (less at most 50 units of a title bar drawn by
    # the program) (drawable); buffers, the widest ones made.
    full_drawable() {
        local ew lo hi
        units=$(grep -o 'xdg_toplevel@[0-9]*\.configure([1-9][0-9]*, [1-9][0-9]*' "$1" | tail -1 |
            sed 's/.*(//; s/,//')
        # A compositor that leaves the size to the program (weston): the
        # one the program gives its window.
        [[ -n $units ]] || units=$(grep -o 'xdg_surface@[0-9]*\.set_window_geometry(-\?[0-9]*, -\?[0-9]*, [1-9][0-9]*, [1-9][0-9]*' "$1" |
            tail -1 | sed 's/.*(//; s/,//g' | awk '{print $3, $4}')
        buffers=$(grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$1" |
            awk -F', ' '{print $3 "x" $4}' | sort -t x -k 1,1nr -u | head -3 | tr '\n' ' ')
        [[ -n $units ]] || return 1
        read -r w h <<<"$units"
        ew=$(px "$w") lo=$(px $((h - 50))) hi=$(px "$h")
        drawable=$(grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$1" |
            awk -F', ' -v ew="$ew" -v lo="$lo" -v hi="$hi" '
                $3 >= ew - 1 && $3 <= ew + 1 && $4 >= lo - 1 && $4 <= hi + 1 {b = $3 "x" $4} END {print b}')
        [[ -n $drawable ]]
    }

    # What each desktop offers for scales: "" (none), or the reason a scale
    # is not there.
    scale_reason() {  # scale_reason SCALE
        case $compositor in
        sway | kwin-wayland | mutter-wayland) ;;
        weston) [[ $1 == 1.5 ]] && echo "weston 10 scales by whole numbers only" ;;
        cage) echo "cage has no output scales" ;;
        *) echo "X11 has no output scales" ;;
        esac
    }

    wanted_run() { [[ ,${VEXLOR_DESKTOPS_RUNS:-main,close,missing,lost,scales}, == *,$1,* ]]; }
    echo "== $row"
    if wanted_run main || wanted_run close || wanted_run missing || wanted_run lost; then
        if ! start_session 1 2>"$dir/session.err"; then
            why=$(tail -1 "$dir/session.err")
            for r in main close missing lost; do
                wanted_run "$r" || continue
                for c in ${checks_of[$r]}; do result "$c" fail "no session: $why"; done
            done
            exit 0
        fi
        wanted_run main && main_run
        wanted_run close && close_run
        wanted_run missing && missing_run
        wanted_run lost && lost_run
        end_session
    fi
    wanted_run scales || exit 0
    for s in 1 1.5 2; do
        why=$(scale_reason "$s")
        if [[ -n $why ]]; then result "scale$s" na "$why"; continue; fi
        if ! start_session "$s" 2>"$dir/session.err"; then
            result "scale$s" fail "no session at $s: $(tail -1 "$dir/session.err")"
            end_session
            continue
        fi
        scale_run "$s"
        end_session
    done
    exit 0
fi

# ============================================================================
# The table: the rows asked for, each try a process group of its own under a
# time limit.
# ============================================================================


tries=1 out=$root/build wanted=() list= only=$(IFS=,; echo "${all_runs[*]}")
while (($#)); do
    case $1 in
    --tries) tries=${2:?--tries N}; shift 2 ;;
    --tries=*) tries=${1#*=}; shift ;;
    --only) only=${2:?--only RUN,...}; shift 2 ;;
    --only=*) only=${1#*=}; shift ;;
    --out) out=${2:?--out DIR}; shift 2 ;;
    --out=*) out=${1#*=}; shift ;;
    --list) list=1; shift ;;
    -h | --help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "desktops.sh: unknown option $1" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
    esac
done
[[ $tries =~ ^[1-9][0-9]*$ ]] || { echo "desktops.sh: --tries takes a whole number above 0" >&2; exit 2; }
# The checks of the runs asked for: the table's columns.
columns=()
IFS=, read -r -a only_runs <<<"$only"
((${#only_runs[@]})) || { echo "desktops.sh: --only names no run (${all_runs[*]})" >&2; exit 2; }
for r in "${only_runs[@]}"; do
    [[ -n ${checks_of[$r]:-} ]] || { echo "desktops.sh: no run '$r' (--only takes ${all_runs[*]})" >&2; exit 2; }
done
for c in "${checks[@]}"; do
    for r in "${only_runs[@]}"; do [[ " ${checks_of[$r]} " == *" $c "* ]] && columns+=("$c"); done
done

rows=()
if ((${#wanted[@]} == 0)); then rows=("${all_rows[@]}")
else
    for w in "${wanted[@]}"; do
        found=
        for r in "${all_rows[@]}"; do
            if [[ $r == "$w" || $r == "$w"-* || $r == "$w"+* ||
                ($w == x11 && " ${x11_rows[*]} " == *" $r "*) ||
                ($w == wayland && " ${wayland_rows[*]} " == *" $r "*) ]]; then
                [[ " ${rows[*]} " == *" $r "* ]] || rows+=("$r")
                found=1
            fi
        done
        [[ -n $found ]] || { echo "desktops.sh: no desktop '$w' (desktops.sh --list names them)" >&2; exit 2; }
    done
fi

if [[ -n $list ]]; then
    printf '%s\n' "${rows[@]}"
    exit 0
fi

# ---- packages ----------------------------------------------------------------------

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
needed=("${common_packages[@]}")
for r in "${rows[@]}"; do read -r -a p <<<"$(packages_of "$r")"; needed+=("${p[@]}"); done
missing=()
for p in "${needed[@]}"; do installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p"); done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
            echo "desktops.sh: apt-get could not install all of: ${missing[*]}" >&2
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "(as root: apt-get install ${missing[*]}); the desktops that need them are left out." >&2
    fi
fi
for p in "${common_packages[@]}"; do
    installed "$p" || { echo "desktops.sh: $p is needed for every desktop" >&2; exit 1; }
done
if [[ $(id -u) -eq 0 ]] && ! id "$user" >/dev/null 2>&1; then
    useradd --system --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin \
        --comment "Vexlor tests under a Wayland compositor" "$user"
fi

# ---- the demo ----------------------------------------------------------------------

if [[ -z ${VEXLOR:-} ]]; then
    if [[ ! -f $root/build/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_BUILD_TESTS=OFF \
            >/dev/null || exit 1
    fi
    cmake --build "$root/build" --target vexlor >/dev/null || exit 1
    VEXLOR=$root/build/demo/vexlor
fi
export VEXLOR VEXLOR_TEXTURE=${VEXLOR_TEXTURE:-$root/demo/tekstura.bmp}

# ---- the runs ----------------------------------------------------------------------

runs=$out/desktops
mkdir -p "$runs"
case_pid=
on_exit() {
    [[ -n $case_pid ]] && kill -TERM -- "-$case_pid" 2>/dev/null
    [[ -n ${mark:-} ]] && end_marked VEXLOR_DESKTOPS_MARK "$mark"
}
trap on_exit EXIT
trap 'exit 130' INT TERM

for r in "${rows[@]}"; do
    rm -rf "${runs:?}/$r"
    lacking=()
    for p in $(packages_of "$r"); do installed "$p" || lacking+=("$p"); done
    if ((${#lacking[@]})); then
        mkdir -p "$runs/$r/try-1"
        for c in "${columns[@]}"; do printf '%s\tna\tnot installed (%s)\n' "$c" "${lacking[*]}"; done \
            >"$runs/$r/try-1/results"
        echo "== $r: not installed (${lacking[*]})"
        continue
    fi
    for ((t = 1; t <= tries; t++)); do
        mark=$r-$t-$$-$RANDOM
        # At most 6 minutes a try, in a process group of its own.
        VEXLOR_DESKTOPS_MARK=$mark VEXLOR_DESKTOPS_RUNS=$only VEXLOR_DESKTOPS_TRY=$t \
            setsid timeout -k 10 360 "$self" --case "$r" "$runs/$r/try-$t" &
        case_pid=$!
        wait "$case_pid"
        status=$?
        case_pid=
        ((status == 124 || status == 137)) && echo "  the try took longer than 6 minutes and was ended" |
            tee -a "$runs/$r/try-$t/timeout"
        end_marked VEXLOR_DESKTOPS_MARK "$mark"
        mark=
    done
done

# ---- the table ---------------------------------------------------------------------

# A cell from the tries' lines of that check: ✓ when each passed (with the
# count when there were more tries than one), ✗ and how many of how many
# failed when any failed, the reason when the desktop cannot do it, – when it
# was not reached.
cell() {  # cell ROW CHECK
    local lines pass fail na skip n
    lines=$(cat "$runs/$1"/try-*/results 2>/dev/null | awk -F'\t' -v c="$2" '$1 == c')
    n=$(ls -d "$runs/$1"/try-* 2>/dev/null | wc -l)
    pass=$(grep -c $'\tpass\t' <<<"$lines") fail=$(grep -c $'\tfail\t' <<<"$lines")
    na=$(grep -c $'\tna\t' <<<"$lines") skip=$(grep -c $'\tskip\t' <<<"$lines")
    if ((fail)); then ((n > 1)) && echo "✗ $fail/$n" || echo "✗"
    elif ((na && !pass)); then awk -F'\t' 'NR == 1 {print $3}' <<<"$(grep $'\tna\t' <<<"$lines")" | sed 's/:.*//'
    elif ((pass)); then
        if ((skip)); then echo "✓ (– $skip/$n)"; elif ((n > 1)); then echo "✓ $pass/$n"; else echo "✓"; fi
    elif ((skip)); then echo "–"
    else echo "?"; fi
}

md=$out/desktops.md
{
    echo "| desktop |$(for c in "${columns[@]}"; do printf ' %s |' "${heading[$c]}"; done)"
    echo "|---|$(for _ in "${columns[@]}"; do printf -- '---|'; done)"
    for r in "${rows[@]}"; do
        printf '| %s |' "$r"
        for c in "${columns[@]}"; do printf ' %s |' "$(cell "$r" "$c")"; done
        echo
    done
    echo
    echo "$tries try(s) a desktop, $(date -u +%Y-%m-%d), $(uname -m); ✓ passed, ✗ failed (of the tries), – not reached."
    echo
    echo "What failed, as seen:"
    echo
    any=
    for r in "${rows[@]}"; do
        while IFS=$'\t' read -r c status detail; do
            [[ $status == fail ]] || continue
            echo "- $r, ${heading[$c]}: $detail"
            any=1
        done < <(cat "$runs/$r"/try-*/results 2>/dev/null | sort -u)
    done
    [[ -n $any ]] || echo "- nothing"
} >"$md"

# The same table for the terminal, its columns padded.
echo
grep '^| ' "$md" | grep -v '^|---' | sed 's/^| //; s/ |$//; s/ | /\t/g' | column -t -s $'\t'
sed -n '/^[0-9]* try/,$p' "$md"
echo
echo "Written to $md; screenshots and the demo's standard error of each run in $runs/."
[[ -z $any ]]  # 1 when any check failed
