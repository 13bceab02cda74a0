#!/usr/bin/env bash
# Builds and installs Lamentine with everything the tests need
# (tools/setup.sh --with-test-tools), runs every test through CTest, then the
# checking builds: the sanitizers (tools/sanitizers.sh) and a short fuzzing
# run (tools/fuzz.sh). Every stage runs even when an earlier one failed; the
# last line counts them.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh" --with-test-tools

passed=0
failed=0
stage() {
    local name=$1
    shift
    local start=$SECONDS
    echo "== stage $name"
    if "$@"; then
        passed=$((passed + 1))
        echo "== stage $name passed in $((SECONDS - start)) s"
    else
        failed=$((failed + 1))
        echo "== stage $name FAILED after $((SECONDS - start)) s"
    fi
}

stage tests ctest --test-dir "$root/build" --output-on-failure -j2

# The JUCE-free engine and its golden outputs, cross-built for aarch64 and run
# under qemu-user (NEON kernels, the aarch64 C library): the same bits.
stage aarch64 "$root/tools/aarch64-tests.sh"

# The checking builds: clang with AddressSanitizer + UndefinedBehaviorSanitizer
# over the unit, thread and stress tests, ThreadSanitizer over the thread test,
# then every fuzzer for LAMENTINE_FUZZ_SECONDS each. A cold machine builds JUCE
# twice more for them; LAMENTINE_CHECKING_BUILDS=0 skips them for a quick
# local run (CI always runs them).
if [[ "${LAMENTINE_CHECKING_BUILDS:-1}" != 0 ]]; then
    stage asan-ubsan "$root/tools/sanitizers.sh" asan
    stage tsan "$root/tools/sanitizers.sh" tsan
    stage fuzz "$root/tools/fuzz.sh" "${LAMENTINE_FUZZ_SECONDS:-60}"
fi

echo "$passed passed, $failed failed"
(( failed == 0 ))
