#!/usr/bin/env bash
# The built LV2 bundle's own UI (our editor in the LV2's X11 window),
# embedded as an LV2 host embeds it with a display scale (ui:scaleFactor):
# the window it asks for and makes is the user's size times that scale,
# applied once, and follows a change of the scale.
#
# usage: lv2-scale-test.sh LV2_UI_SCALE_PROGRAM BUNDLE_DIR
set -euo pipefail

program=$1
bundle=$2
status=0

# case: UISCALE, host scale, new host scale, then the expected lines
check() {
    local uiscale=$1 scale=$2 newScale=$3
    shift 3
    local home
    home=$(mktemp -d)
    mkdir -p "$home/.config/Gloamery"
    printf '{"UISCALE":%s}' "$uiscale" > "$home/.config/Gloamery/Lamentine_pref.json"
    local output
    output=$(HOME="$home" timeout 60 xvfb-run -a -s "-screen 0 3000x3000x24" "$program" "$bundle" "$scale" "$newScale" 2>&1) || true
    rm -rf "$home"
    for line in "$@"; do
        if grep -qF "$line" <<< "$output"; then
            echo "ok   UISCALE $uiscale, ui:scaleFactor $scale then $newScale: $line"
        else
            echo "FAIL UISCALE $uiscale, ui:scaleFactor $scale then $newScale: expected \"$line\" in:"
            echo "$output"
            status=1
        fi
    done
}

# 729 x 751 design units times UISCALE times the host's scale.
check 100 2 1.5 "scale 2.00: asked for 1458 x 1502" "scale: window 1458 x 1502" \
    "new scale 1.50: asked for 1094 x 1127" "new scale: window 1094 x 1127"
check 150 2 1 "scale 2.00: asked for 2188 x 2254" "scale: window 2188 x 2254" \
    "new scale 1.00: asked for 1094 x 1127"
exit $status
