#!/usr/bin/env bash
# Runs every libFuzzer program (tests/fuzz) for SECONDS each, under
# AddressSanitizer + UndefinedBehaviorSanitizer, on a scratch copy of its seed
# corpus in tests/fuzz/corpus/, two at a time (one per core). Prints each
# program's executions per second and total executions. A crash, a sanitizer
# report, a broken invariant, a hang or runaway memory fails the run; the
# input that did it is kept in build-asan/fuzz-artifacts/.
#
# Each run starts from the same random seed (LAMENTINE_FUZZ_SEED, default 1),
# so two runs on one machine try the same inputs in the same order and a
# failure in CI can be replayed; pass another seed to explore further.
#
# usage: tools/fuzz.sh [SECONDS]     (default 60)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
seed=${LAMENTINE_FUZZ_SEED:-1}
build="$root/build-asan"
artifacts="$build/fuzz-artifacts"

fuzzers=(fuzz-state-blob fuzz-layout-text fuzz-layout-drop fuzz-preferences fuzz-wav-reader fuzz-lv2-legacy-state fuzz-preset-file)

# The programs live in the AddressSanitizer build folder.
"$root/tools/sanitizers.sh" fuzzers

source "$root/tools/sanitizer-options.sh"
export ASAN_OPTIONS="$sanitizer_common:halt_on_error=1:detect_leaks=1"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lamentine-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

# One program: a copy of its corpus, its scratch files under its own TMPDIR.
fuzz_one() {
    local name=$1 work="$scratch/$1"
    mkdir -p "$work/corpus" "$work/tmp"
    cp "$root/tests/fuzz/corpus/$name/"* "$work/corpus/"
    local status=0
    TMPDIR="$work/tmp" "$build/bin/$name" \
        -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=${LAMENTINE_FUZZ_MAX_LEN:-16384} \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        "$work/corpus" > "$work/log" 2>&1 || status=$?
    echo "$status" > "$work/status"
}

pids=()
for name in "${fuzzers[@]}"; do
    fuzz_one "$name" &
    pids+=($!)
    # Two at a time: one per core.
    if (( ${#pids[@]} == 2 )); then
        wait "${pids[0]}"
        pids=("${pids[1]}")
    fi
done
wait

failed=0
printf '%-18s %8s %12s %14s  %s\n' "program" "seconds" "execs/s" "total execs" "result"
for name in "${fuzzers[@]}"; do
    work="$scratch/$name"
    status=$(cat "$work/status")
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)
    result="passed"
    if [[ "$status" != 0 ]]; then
        result="FAILED (exit $status)"
        failed=$((failed + 1))
    fi
    printf '%-18s %8s %12s %14s  %s\n' "$name" "$seconds" "${rate:-?}" "${execs:-?}" "$result"
done

for name in "${fuzzers[@]}"; do
    work="$scratch/$name"
    if [[ $(cat "$work/status") != 0 ]]; then
        echo
        echo "== $name: last lines of its log (inputs kept in $artifacts)"
        tail -n 60 "$work/log"
    fi
done

exit $(( failed > 0 ))
