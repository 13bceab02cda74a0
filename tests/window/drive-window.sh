#!/usr/bin/env bash
# Runs inside xvfb-run: see window-test.sh.
set -euo pipefail

app=$1
out=$2
check=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/check_screens.py")

"$app" > "$out/app.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Lamentine$" | head -1)
sleep 3

# Without a window manager the window has JUCE's own title bar and the
# Standalone's "audio input is muted" strip above the editor; the editor is
# the bottom 729 x 751 pixels inside a 1-pixel border.
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 1))
oy=$((Y + HEIGHT - 751 - 1))
echo "editor at $ox,$oy"

shot() { import -window root "$out/$1.png"; }
at() { xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 1.2; }

xdotool mousemove 5 5
sleep 0.5
shot start

# Mind knob at 270,66 (72 x 72): the readout names it.
at 306 102
shot hover

# Right click on the knob: the menu opens at the pointer.
xdotool click 3
sleep 1.5
shot menu
xdotool key Escape
sleep 1.2

# Voices 3 Button at 439,240 (169 x 96).
at 523 288
xdotool click 1
sleep 1.2
shot voices3

# A last look for the README: pointing at Voice 2 Rate.
at 335 400
shot final

"${check[@]}" "$out" "$ox" "$oy"
