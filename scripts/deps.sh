#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when any
# is missing. Run as root on Debian 12 (or newer).
#   scripts/deps.sh build|run|test|kwin
# kwin adds KWin for its scaled-output test (some 140 packages, so not in test).
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev
       fonts-dejavu-core libgl-dev libglu1-mesa-dev libjpeg62-turbo-dev libpng-dev libwebp-dev libgl1-mesa-dri libegl-mesa0)
# On Wayland desktops that leave the frame to the program (GNOME's, weston),
# libdecor draws it with the plugin; without one the window has none.
run=(xvfb openbox xauth x11-utils imagemagick libdecor-0-plugin-1-cairo)
# cage needs Xwayland to start; mutter a session bus; icewm is a second X11
# window manager, with a task bar, for the boxes' placing.
test=(libgtest-dev libgmock-dev libbenchmark-dev libglfw3-dev xvfb openbox xauth x11-utils x11-xserver-utils x11-xkb-utils xdotool wmctrl
      imagemagick clang libclang-rt-14-dev llvm sway wtype grim lintian doxygen
      libdecor-0-plugin-1-cairo cage xwayland mutter dbus-daemon weston icewm i3-wm appstream
      desktop-file-utils)
kwin=(kwin-wayland)

case ${1:-test} in
build) wanted=("${build[@]}") ;;
run) wanted=("${build[@]}" "${run[@]}") ;;
test) wanted=("${build[@]}" "${test[@]}") ;;
kwin) wanted=("${build[@]}" "${test[@]}" "${kwin[@]}") ;;
*) echo "usage: $0 build|run|test|kwin" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them (as root: apt-get install ${missing[*]}) and run again." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
