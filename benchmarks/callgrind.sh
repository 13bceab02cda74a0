#!/usr/bin/env bash
# Instructions per stereo sample spent in processBlock, counted by callgrind:
# repeatable to a few instructions and unaffected by machine load, unlike timings.
#
#     benchmarks/callgrind.sh [BUILD_DIR] [BLOCKS]
#
# Builds nothing: BUILD_DIR (default: build-perf, then build) must hold a
# Release build with bin/lamentine-callgrind-driver. Needs Debian's valgrind.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-}"
if [[ -z "$build" ]]; then
    for candidate in "$here/build-perf" "$here/build"; do
        [[ -x "$candidate/bin/lamentine-callgrind-driver" ]] && { build="$candidate"; break; }
    done
fi
driver="${build:-$here/build}/bin/lamentine-callgrind-driver"
blocks="${2:-200}"
block_size=512

if [[ ! -x "$driver" ]]; then
    echo "no driver at $driver: build the benchmarks first (cmake --build BUILD_DIR --target lamentine-callgrind-driver)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

run() {
    local name="$1" setting="$2" vectors="${3:-widest}" input="${4:-noise}"
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$name.out" \
        "$driver" "$setting" "$blocks" "$vectors" "$input" >"$out/$name.log" 2>&1 || { cat "$out/$name.log" >&2; exit 1; }
    total="$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$name.out")"
    awk -v t="$total" -v n="$((blocks * block_size))" -v s="$name" \
        'BEGIN { printf "%-22s %8.1f instructions per stereo sample (%d samples, %d instructions)\n", s, t / n, n, t }'
}

# The widest vectors the processor offers (AVX2 where it has it), then the baseline.
run everything everything
run default default
run everything-baseline everything baseline
run default-baseline default baseline
# Silence after a burst: while the reverb still rings (from 1 s on), and long
# after its tail has died away (from 40 s on).
run everything-tail everything widest tail
run default-tail default widest tail
run everything-silence everything widest silence
run default-silence default widest silence
