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

count=$(ls "$tmp"/*.png | wc -l)
if [ $status -eq 0 ]; then
    echo "art check: all $count images match their sources"
else
    echo "art check: images differ from their sources; run tools/art/generate.sh" \
         "(rsvg-convert $(rsvg-convert --version | awk '{print $3}'))" >&2
fi
exit $status
