#!/usr/bin/env bash
# The real Standalone window under a virtual X server, driven like a person,
# in three sittings, each on its own X display with its own temporary home:
#
#   default  1024 x 900, no preferences: the window opens at 100 %; pointing
#            at a knob writes the readout, a right click opens the menu,
#            "Voices 3 Button" lights and the cross-out goes; then
#            "Window Size > 150 %" resizes the window and writes UISCALE 150.
#   large    1600 x 1700, UISCALE 200: the window opens at twice the design
#            size, and a knob on screen is its 2x filmstrip frame.
#   laptop   1366 x 768: with UISCALE 75, and with no UISCALE at all (which
#            must fall back to a size that fits), the whole window is visible.
#
# Screenshots of each step land in OUTDIR; screenshot.png (100 %) and
# screenshot-200.png are the window alone.
#
# usage: window-test.sh STANDALONE_APP OUTDIR
set -euo pipefail

app=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
images=$(cd "$here/../../resources/images" && pwd)

status=0
sitting() {
    local name=$1 screen=$2
    shift 2
    # The app keeps its settings under $HOME; never touch the user's.
    local home
    home=$(mktemp -d)
    echo "== $name ($screen)"
    if ! HOME="$home" xvfb-run -a -s "-screen 0 ${screen}x24" \
        "$here/drive-window.sh" "$name" "$app" "$out" "$images" "$@"; then
        status=1
    fi
    rm -rf "$home"
}

sitting default 1024x900
sitting large 1600x1700 200
sitting laptop 1366x768 75
exit $status
