#!/usr/bin/env bash
# lamentine-render's throughput on a batch, as a sound designer runs it: 40
# ten-second stereo files (24-bit, 48 kHz pink noise) rendered at --jobs 1
# and --jobs 2 (files per second and the speed-up), then one of them written
# in each output format (seconds per file). Medians of RUNS runs (default 5).
# Needs sox (Debian's package) to make the files. Not part of the test run.
#
#   benchmarks/renderer.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
render="$build/bin/lamentine-render"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/in"
for i in $(seq -w 1 40); do
    sox -q -n -r 48000 -c 2 -b 24 "$work/in/file$i.wav" synth 10 pinknoise vol 0.3 > /dev/null
done

# Median wall-clock seconds of a command over the runs.
median_seconds() {
    local times=()
    for _ in $(seq "$runs"); do
        rm -rf "$work/out"
        local start end
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        times+=("$(awk "BEGIN { print $end - $start }")")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

echo "lamentine-render $("$render" --version | cut -d' ' -f2), $(nproc) cores, median of $runs runs"
echo
settings=(--set "Mind=60" --set "Voice Count=3")
one=$(median_seconds "$render" "${settings[@]}" --jobs 1 --output-dir "$work/out" "$work/in")
two=$(median_seconds "$render" "${settings[@]}" --jobs 2 --output-dir "$work/out" "$work/in")
printf '| batch of 40 x 10 s stereo | seconds | files per second |\n|---|---|---|\n'
printf '| --jobs 1 | %.2f | %.1f |\n' "$one" "$(awk "BEGIN { print 40 / $one }")"
printf '| --jobs 2 | %.2f | %.1f |\n' "$two" "$(awk "BEGIN { print 40 / $two }")"
printf '\nspeed-up with two jobs: %.2fx\n\n' "$(awk "BEGIN { print $one / $two }")"

printf '| one 10 s stereo file to | seconds |\n|---|---|\n'
for output in "wav:" "wav:--bits 24" "wav:--bits 16" "aiff:" "flac:" "ogg:"; do
    extension=${output%%:*}
    options=${output#*:}
    # shellcheck disable=SC2086 # the options are words
    seconds=$(median_seconds "$render" "${settings[@]}" $options "$work/in/file01.wav" "$work/out.$extension")
    printf '| %s %s | %.3f |\n' "$extension" "${options:-(default)}" "$seconds"
done
