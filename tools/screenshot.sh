#!/usr/bin/env bash
# Refreshes docs/screenshot.png (100 %) and docs/screenshot-200.png from the
# real Standalone window under Xvfb (the same run as the window test). Needs a
# build (tools/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tests/window/window-test.sh" "$root/build/Lamentine_artefacts/Release/Standalone/Lamentine" "$root/build/window"
cp "$root/build/window/screenshot.png" "$root/docs/screenshot.png"
cp "$root/build/window/screenshot-200.png" "$root/docs/screenshot-200.png"
echo "docs/screenshot.png and docs/screenshot-200.png updated"
