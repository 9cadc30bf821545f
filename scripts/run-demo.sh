#!/usr/bin/env bash
# Builds the demo and runs it from demo/, where its tekstura.bmp lies.
# Without a display it runs in a virtual X session for a few seconds and saves
# a screenshot to build/screenshot.png instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target vexlor
cd "$root/demo"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec "$root/build/demo/vexlor"
fi
shot=$root/build/screenshot.png
"$root/scripts/with-x.sh" bash -c '
    "$1" & pid=$!
    sleep "${VEXLOR_SHOW_SECONDS:-4}"
    # The window with its frame, as it stands on the screen.
    id=$(xwininfo -root -tree | grep "\"Vexlor, OpenGL " | awk "{print \$1}" | head -n 1)
    frame=$(xwininfo -id "$id" -children | awk "/Parent window id/ {print \$4}")
    import -window "${frame:-root}" "$2" 2>/dev/null || import -window root "$2"
    kill -TERM "$pid"; wait "$pid"' _ "$root/build/demo/vexlor" "$shot"
echo "No display: the demo ran in a virtual X session; screenshot: $shot"
