#!/usr/bin/env bash
# One sitting of the window test, inside xvfb-run: see window-test.sh.
#
# usage: drive-window.sh SITTING APP OUTDIR IMAGES [UISCALE]
set -euo pipefail

sitting=$1
app=$2
out=$3
images=$4
check=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/check_screens.py")
prefs="$HOME/.config/Gloamery/Lamentine_pref.json"

remember() { mkdir -p "$(dirname "$prefs")" && printf '{"UISCALE":%s}' "$1" > "$prefs"; }

pid=
start() {
    "$app" > "$out/app-$sitting.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Lamentine$" | head -1)
    sleep 3
    place
}
stop() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}
trap stop EXIT

# Without a window manager the window has JUCE's own title bar and the
# Standalone's "audio input is muted" strip above the editor, and a 4-pixel
# border all round (the window is resizable): the editor is the bottom of the
# window inside that border. Sets X Y WIDTH HEIGHT (the window), ox oy ew eh
# (the editor on screen).
place() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ew=$((WIDTH - 8))
    eh=$((ew * 751 / 729))
    ox=$((X + 4))
    oy=$((Y + HEIGHT - 4 - eh))
    echo "window at $X,$Y, $WIDTH x $HEIGHT; editor at $ox,$oy, $ew x $eh"
}

shot() { import -window root "$out/$sitting-$1.png"; }
# Points at a place given in design units (the layout's coordinates) at `scale` %.
at() {
    local scale=${3:-100}
    xdotool mousemove $((ox + $1 * scale / 100)) $((oy + $2 * scale / 100))
    sleep 1.2
}

case $sitting in
    default)
        start
        xdotool mousemove 5 5
        sleep 0.5
        shot start
        at 306 102 # Mind knob (270,66, 72 x 72): the readout names it
        shot hover
        xdotool click 3 # the menu opens at the pointer
        sleep 1.5
        shot menu
        xdotool key Escape
        sleep 1.2
        at 523 288 # Voices 3 Button (439,240, 169 x 96)
        xdotool click 1
        sleep 1.2
        shot voices3
        at 335 400 # a last look for the README: pointing at Voice 2 Rate
        shot final
        "${check[@]}" default "$out" "$ox" "$oy"

        # Window Size > 150 %: the fourth item that can be chosen, then the
        # fourth size in its submenu.
        before="$WIDTH x $HEIGHT"
        at 80 600
        xdotool click 3
        sleep 1.5
        xdotool key Down Down Down Down Right
        sleep 0.8
        xdotool key Down Down Down
        sleep 0.5
        shot sizes
        xdotool key Return
        sleep 2
        place
        "${check[@]}" resized "$out" "$ew" "$eh" "$prefs" "$before"
        ;;
    large)
        remember "$5"
        start
        at 335 400 200 # pointing at Voice 2 Rate
        shot final
        "${check[@]}" large "$out" "$ox" "$oy" "$ew" "$eh" "$images"
        ;;
    laptop)
        remember "$5"
        start
        shot remembered
        "${check[@]}" visible "$out" "$X" "$Y" "$WIDTH" "$HEIGHT" "remembered UISCALE $5"
        stop
        rm "$prefs"
        start
        shot fallback
        "${check[@]}" visible "$out" "$X" "$Y" "$WIDTH" "$HEIGHT" "no UISCALE"
        ;;
esac
