#!/usr/bin/env bash
# Lamentine's LV2 beside the chorus and reverb LV2 plug-ins Debian packages,
# timed in one run by lilv's lv2bench at the same rate and block size, every
# plug-in at its defaults (lv2bench sets no controls). Then Lamentine with
# everything on and one peer, each through lv2apply on the same long file.
#
# usage: benchmarks/peers.sh [BUILD_FOLDER]        (default: build)
#
# The peers are whatever of these Debian packages is installed (none is
# required; install them with apt-get to compare against them):
#   dragonfly-reverb-lv2 calf-plugins guitarix-lv2 x42-plugins lsp-plugins-lv2
# plus Ardour's own a-reverb/a-delay (ardour-lv2-plugins, which ardour pulls in).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
bundle=$(ls -d "$build"/Lamentine_artefacts/*/LV2/Lamentine.lv2 | head -1)
uri=https://lamentine.gloamery.org/plugins/lamentine
block=512
frames=$((48000 * 20)) # 20 s at lv2bench's 48 kHz
packages=(dragonfly-reverb-lv2 calf-plugins guitarix-lv2 x42-plugins lsp-plugins-lv2 ardour-lv2-plugins)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"

# The peers: every plug-in of an installed package whose class says chorus or reverb.
: > "$work/peers"
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        echo "not installed: $package" >&2
        continue
    fi
    while read -r peer; do
        class=$(lv2info "$peer" 2>/dev/null | sed -n 's/^\tClass: *//p' | head -1)
        case "$class" in
            *Reverb* | *Chorus*) printf '%s\t%s\t%s\n' "$package" "$class" "$peer" >> "$work/peers" ;;
        esac
    done < <(dpkg -L "$package" | grep '\.lv2/manifest\.ttl$' | while read -r manifest; do
        sed -n 's/^<\([^>]*\)>.*/\1/p; s/^\s*<\([^>]*\)>$/\1/p' "$manifest"
    done | sort -u | while read -r candidate; do lv2info "$candidate" > /dev/null 2>&1 && echo "$candidate"; done)
done

# lv2bench, one plug-in at a time, in one run
printf 'Lamentine\tChorus+Reverb\t%s\n' "$uri" > "$work/all"
cat "$work/peers" >> "$work/all"
while IFS=$'\t' read -r package class peer; do
    result=$(lv2bench -b "$block" -n "$frames" "$peer" 2>&1 | tail -1)
    printf '%s\t%s\t%s\t%s\n' "$package" "$class" "$peer" "$result" >> "$work/bench"
done < "$work/all"

# lv2apply on a long file: Lamentine with everything on, and the first
# reverb peer at its defaults (one frame per call: lv2apply's own way)
# a minute of stereo noise as 32-bit float WAV
long=$work/long.wav
/usr/bin/python3 - "$long" <<'PY'
import random, struct, sys
rate, seconds = 48000, 60
random.seed(1)
samples = struct.pack(f"<{2 * rate * seconds}f", *(random.gauss(0.0, 0.1) for _ in range(2 * rate * seconds)))
fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)  # IEEE float, stereo
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
time_of() { /usr/bin/time -f '%U %S' "$@" 2>&1 > /dev/null | tail -1 | awk '{ print $1 + $2 }'; }
everything_on=(-c voice_count 3 -c mind 100 -c voice1_rate 0.23 -c voice2_rate 0.61 -c voice3_rate 0.97
               -c voice1_shape 0.5 -c voice2_shape 1.7 -c voice3_shape 2.9
               -c voice1_depth 60 -c voice2_depth 60 -c voice3_depth 60)
ours=$(time_of lv2apply -i "$long" -o "$work/ours.wav" "${everything_on[@]}" "$uri")
peer=$(awk -F'\t' '$2 ~ /Reverb/ { print $3; exit }' "$work/peers")
theirs=""
[[ -n "$peer" ]] && theirs=$(time_of lv2apply -i "$long" -o "$work/peer.wav" "$peer" || true)

/usr/bin/python3 - "$work/bench" "$frames" "$block" "$long" "$ours" "$peer" "$theirs" <<'PY'
import sys, re, wave
bench, frames, block, long, ours, peer, theirs = sys.argv[1:]
frames = int(frames)
rows = []
for line in open(bench):
    package, cls, uri, result = line.rstrip("\n").split("\t")
    m = re.match(r"\s*([0-9.]+)\s+\S+", result)
    rows.append((package, cls, uri, float(m.group(1)) * 1e9 / frames if m else None, result))
base = rows[0][3]
print(f"lv2bench: 48 kHz, blocks of {block}, {frames} frames, every plug-in at its defaults")
print(f"| package | plug-in | class | ns per sample frame | ratio to Lamentine |")
print(f"|---|---|---|---|---|")
for package, cls, uri, ns, result in rows:
    if ns is None:
        print(f"| {package} | {uri} | {cls} | skipped: {result.strip()[:80]} | |")
    else:
        print(f"| {package} | {uri} | {cls} | {ns:.1f} | {ns / base:.2f}x |")
with wave.open(long) as w:
    seconds = w.getnframes() / w.getframerate()
print(f"\nlv2apply (one frame per call) on {seconds:.0f} s of stereo audio, CPU seconds:")
print(f"| Lamentine, everything on | {float(ours):.2f} s |")
if peer and theirs:
    print(f"| {peer}, defaults | {float(theirs):.2f} s |")
PY
