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
build=$(cd "${1:-$root/build}" && pwd)
bundle=$(ls -d "$build"/Lamentine_artefacts/*/LV2/Lamentine.lv2 | head -1)
uri=https://lamentine.gloamery.org/plugins/lamentine
block=512
frames=$((48000 * 10)) # 10 s at lv2bench's 48 kHz
rounds=3               # each plug-in's fastest of this many runs: the machine is shared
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
    # bundles whose Turtle names a chorus or reverb class, then each of their plug-ins' own class
    while read -r bundle_dir; do
        grep -qsE "ReverbPlugin|ChorusPlugin" "$bundle_dir"/*.ttl || continue
        while read -r peer; do
            class=$(lv2info "$peer" 2>/dev/null | sed -n "s/^\tClass: *//p" | tr -d "\n" || true)
            case "$class" in
                *Reverb* | *Chorus*) printf '%s\t%s\t%s\n' "$package" "$class" "$peer" >> "$work/peers" ;;
            esac
        done < <(sordi "file://$bundle_dir/manifest.ttl" 2>/dev/null |
            sed -n 's|^<\([^>]*\)> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#Plugin> .*|\1|p')
    done < <(dpkg -L "$package" | grep '\.lv2$' | sort -u)
done

# lv2bench, one plug-in at a time, in one run
printf 'Lamentine\tChorus+Reverb\t%s\n' "$uri" > "$work/all"
cat "$work/peers" >> "$work/all"
for ((round = 1; round <= rounds; round++)); do
    while IFS=$'\t' read -r package class peer; do
        result=$(lv2bench -b "$block" -n "$frames" "$peer" 2>&1 | tail -1)
        printf '%s\t%s\t%s\t%s\n' "$package" "$class" "$peer" "$result" >> "$work/bench"
    done < "$work/all"
done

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
# the first reverb that lv2bench could run (lv2apply offers a plug-in no host feature either)
peer=$(awk -F'\t' 'NR > 1 && $2 ~ /Reverb/ && $4 ~ /^ *[0-9.]+ / { print $3; exit }' "$work/bench")
theirs=""
[[ -n "$peer" ]] && theirs=$(time_of lv2apply -i "$long" -o "$work/peer.wav" "$peer" || true)

/usr/bin/python3 - "$work/bench" "$frames" "$block" "$ours" "$peer" "$theirs" <<'PY'
import sys, re
bench, frames, block, ours, peer, theirs = sys.argv[1:]
frames = int(frames)
rows = {}
for line in open(bench):
    package, cls, uri, result = line.rstrip("\n").split("\t")
    m = re.match(r"\s*([0-9.]+)\s+\S+", result)
    ns = float(m.group(1)) * 1e9 / frames if m else None
    known = rows.get(uri)
    if known is None or (ns is not None and (known[3] is None or ns < known[3])):
        rows[uri] = (package, cls, uri, ns, result)
rows = list(rows.values())
base = rows[0][3]
print(f"lv2bench: 48 kHz, blocks of {block}, {frames} frames of silence (lv2bench's input), "
      f"every plug-in at its defaults; the fastest of 3 runs")
print(f"| package | plug-in | class | ns per sample frame | ratio to Lamentine |")
print(f"|---|---|---|---|---|")
for package, cls, uri, ns, result in rows:
    if ns is None:
        print(f"| {package} | {uri} | {cls} | skipped: {result.strip()[:80]} | |")
    else:
        print(f"| {package} | {uri} | {cls} | {ns:.1f} | {ns / base:.2f}x |")
print(f"\nlv2apply (one frame per call) on 60 s of stereo noise at 48 kHz, CPU seconds:")
print(f"| Lamentine, everything on | {float(ours):.2f} s |")
if peer and theirs:
    print(f"| {peer}, defaults | {float(theirs):.2f} s |")
PY
