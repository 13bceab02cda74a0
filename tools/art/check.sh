#!/bin/sh
# Regenerate every image into a temporary folder and compare it byte for byte
# with the committed resources/images.  Exits 0 when all match, 1 on any
# difference (a changed, missing or extra PNG), 2 when the tools are missing.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
committed="$root/resources/images"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lamentine-art-check.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM

set +e
"$here/generate.sh" "$tmp" >"$tmp.log" 2>&1
rc=$?
set -e
if [ $rc -ne 0 ]; then
    cat "$tmp.log" >&2
    rm -f "$tmp.log"
    exit $rc
fi
rm -f "$tmp.log"

status=0
for f in "$tmp"/*.png; do
    name=$(basename "$f")
    if [ ! -f "$committed/$name" ]; then
        echo "MISSING  resources/images/$name (the generator makes it)"
        status=1
    elif ! cmp -s "$f" "$committed/$name"; then
        echo "DIFFERS  resources/images/$name"
        status=1
    fi
done
for f in "$committed"/*.png; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    if [ ! -f "$tmp/$name" ]; then
        echo "EXTRA    resources/images/$name (no source renders it)"
        status=1
    fi
done

# Every picture has its 2x rendering, at exactly twice its size.
if ! /usr/bin/python3 - "$committed" <<'PY'
import glob, os, sys
from PIL import Image
bad = 0
for one in sorted(glob.glob(os.path.join(sys.argv[1], "*.png"))):
    if one.endswith("@2x.png"):
        continue
    two = one[:-4] + "@2x.png"
    if not os.path.exists(two):
        print("NO 2X    resources/images/%s" % os.path.basename(one)); bad = 1; continue
    w, h = Image.open(one).size
    if Image.open(two).size != (2 * w, 2 * h):
        print("SIZE     resources/images/%s is not %d x %d" % (os.path.basename(two), 2 * w, 2 * h)); bad = 1
sys.exit(bad)
PY
then
    status=1
fi

count=$(ls "$tmp"/*.png | wc -l)
if [ $status -eq 0 ]; then
    echo "art check: all $count images match their sources"
else
    echo "art check: images differ from their sources; run tools/art/generate.sh" \
         "(rsvg-convert $(rsvg-convert --version | awk '{print $3}'))" >&2
fi
exit $status
