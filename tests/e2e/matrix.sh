#!/usr/bin/env bash
# The README's desktop matrix (its "Desktops" section) against
# scripts/desktops.sh: every command the section shows is taken by the script
# (run with --list added, which names the desktops it would run and runs
# none), the table's rows are the script's desktops in its order under the
# script's own column headings, and one row of it, openbox's, runs for real.
# Not run inside scripts/with-x.sh: the script makes its own sessions.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/scripts/desktops.sh
readme=$root/README.md

for p in xvfb x11-utils x11-xserver-utils xdotool wmctrl imagemagick dbus-daemon libdecor-0-plugin-1-cairo openbox; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        { echo "SKIP: $p is not installed (scripts/deps.sh test installs it)" >&2; exit 77; }
done

section=$workdir/section
awk '/^## Desktops$/ {on = 1; next} /^## / {on = 0} on' "$readme" >"$section"
check "the README has a Desktops section" test -s "$section"

# The commands, as shown.
commands=$workdir/commands
sed -n 's/^    \(scripts\/desktops\.sh.*\)$/\1/p' "$section" >"$commands"
check "the section shows how to run the script ($(wc -l <"$commands") commands)" test -s "$commands"
while IFS= read -r command; do
    out=$(cd "$root" && bash -c "$command --list" 2>&1)
    status=$?
    check "README: '$command' names desktops to run ($(head -c 120 <<<"$out" | tr '\n' ' '))" \
        test "$status" -eq 0 -a -n "$out"
done <"$commands"

# The table: its rows are the script's desktops, its headings the script's.
listed=$("$script" --list | tr '\n' ' ')
rows=$(awk -F' *[|] *' '/^[|] / && !/^[|] desktop / {print $2}' "$section" | tr '\n' ' ')
check "the README's table has a row for each desktop, in order (table: $rows; script: $listed)" \
    test "$rows" = "$listed"

# One row for real, the README's table's heading from it.
out=$workdir/matrix
(cd "$root" && "$script" --out "$out" openbox) >"$workdir/openbox.log" 2>&1
heading=$(grep -m 1 '^| desktop ' "$out/desktops.md")
check "the README's table has the script's headings ($heading)" grep -qxF "$heading" "$section"
row=$(grep '^| openbox |' "$out/desktops.md")
echo "$row"
cells=$(awk -F' *[|] *' 'NR == 1 {for (i = 2; i < NF; i++) h[i] = $i} NR == 2 {
    for (i = 3; i < NF; i++) if ($i != "✓" && h[i] !~ /^scale /) print h[i] ": " $i}' \
    <(echo "$heading"; echo "$row"))
check "openbox: every check passes ($(tr '\n' ';' <<<"$cells"))" test -z "$cells"
scales=$(awk -F' *[|] *' '{n = 0; for (i = 2; i < NF; i++) if ($i == "X11 has no output scales") n++; print n}' <<<"$row")
check "openbox: the scales' cells say why there are none" test "$scales" -eq 3
check "openbox: its screenshots are kept" test -s "$out/desktops/openbox/try-1/window.png"
finish
