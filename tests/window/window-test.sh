#!/usr/bin/env bash
# The real Standalone window under a virtual X server, driven like a person:
# point at a knob (the readout shows it), right-click (the menu opens), click
# "Voices 3 Button" (the cross-out goes, the button lights). Screenshots of
# each step land in OUTDIR; screenshot.png is the window alone.
#
# usage: window-test.sh STANDALONE_APP OUTDIR
set -euo pipefail

app=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The app keeps its settings under $HOME; never touch the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run -a -s "-screen 0 1024x900x24" "$here/drive-window.sh" "$app" "$out"
