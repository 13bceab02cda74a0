#!/usr/bin/env bash
# Builds and installs Lamentine (tools/setup.sh), then renders a demo through
# it: a plucked-chord phrase, dry and through three voices and a long reverb.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"

render="$HOME/.local/bin/lamentine-render"
out="$root/build/demo"
mkdir -p "$out"

"$render" --make-demo "$out/demo-dry.wav"
"$render" --set "Voice Count=3" --set "Mind=75" --set "Dry=-4" --set "Wet=0" \
    --set "Voice 1 Depth=40" --set "Voice 2 Shape=1.5" \
    "$out/demo-dry.wav" "$out/demo-lamentine.wav"

echo
echo "Demo rendered:"
echo "  dry input:        $out/demo-dry.wav"
echo "  through Lamentine: $out/demo-lamentine.wav"
