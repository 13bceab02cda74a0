#!/bin/sh
# Render every image of the plug-in window from resources/art-src/, each at
# its design size (name.png) and at twice that (name@2x.png).
#
#   tools/art/generate.sh [OUTDIR]      (default: resources/images)
#   tools/art/generate.sh --check       (same as tools/art/check.sh)
#
# The PNGs are committed, so building the plug-in needs none of this; run it
# after editing an SVG source and commit the sources and the PNGs together.
#
# Needs Debian's librsvg2-bin (rsvg-convert) and python3-pil, and Debian's
# own /usr/bin/python3 (the one that sees python3-pil):
#
#   apt-get install -y librsvg2-bin python3-pil
#
# The sources hold no <text>: lettering is stored as outlines (see
# tools/art/bake_text.py, which re-outlines it after a wording change and
# additionally needs python3-fonttools and fonts-cardo),
# so the output depends on no installed font.  The generator is
# byte-reproducible: the same sources and the same rsvg-convert, PIL and zlib
# give the same bytes (check.sh proves it against the committed files).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--check" ]; then
    exec "$here/check.sh"
fi

out=${1:-"$root/resources/images"}

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "generate.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 2
fi
if ! /usr/bin/python3 -c 'import PIL' >/dev/null 2>&1; then
    echo "generate.sh: /usr/bin/python3 lacks PIL (apt-get install python3-pil)" >&2
    exit 2
fi

# Fixed locale and no user configuration, so nothing about the caller's
# environment can reach the renderer.
export LC_ALL=C
export TZ=UTC
export SOURCE_DATE_EPOCH=0

mkdir -p "$out"
echo "rendering resources/art-src -> $out"
nice -n 10 /usr/bin/python3 "$here/render.py" "$root/resources/art-src" "$out"
