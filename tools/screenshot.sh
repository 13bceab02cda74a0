#!/usr/bin/env bash
# Refreshes docs/screenshot.png from the real Standalone window under Xvfb
# (the same run as the window test). Needs a build (tools/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tests/window/window-test.sh" "$root/build/Lamentine_artefacts/Release/Standalone/Lamentine" "$root/build/window"
cp "$root/build/window/screenshot.png" "$root/docs/screenshot.png"
echo "docs/screenshot.png updated"
