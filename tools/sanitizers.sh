#!/usr/bin/env bash
# Checking builds with Debian's clang-14 and its sanitizers, each in its own
# build folder beside build/:
#   asan  build-asan: AddressSanitizer + UndefinedBehaviorSanitizer (with
#         libFuzzer coverage, so the same folder holds tools/fuzz.sh's
#         programs). Runs the unit tests, the thread test and a shortened
#         stress test.
#   tsan  build-tsan: ThreadSanitizer. Runs the thread test.
#   fuzzers  only builds tools/fuzz.sh's programs in build-asan.
# Only the programs these need are built, never the plug-in formats. Any
# sanitizer report stops the program that made it, which fails its test.
#
# usage: tools/sanitizers.sh [asan] [tsan] [fuzzers]     (asan and tsan when none is named)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Paths relative to the checkout, so another clone reuses these compilations;
# the line tables (-g) would otherwise put the clone's folder into every hash.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

stages=("$@")
(( ${#stages[@]} )) || stages=(asan tsan)

source "$root/tools/sanitizer-options.sh"
export ASAN_OPTIONS="$sanitizer_common:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"

# Configures (once) and builds the named targets in a checking build folder.
#   build FOLDER SANITIZERS FUZZ TARGET...
build() {
    local folder=$1 sanitize=$2 fuzz=$3
    shift 3
    if [[ ! -f "$folder/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$folder" -G Ninja \
            -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
            -DLAMENTINE_SANITIZE="$sanitize" -DLAMENTINE_FUZZ="$fuzz" \
            -DLAMENTINE_BUILD_BENCHMARKS=OFF > /dev/null
    fi
    nice -n 5 cmake --build "$folder" -j2 --target "$@"
}

run_asan() {
    local folder="$root/build-asan"
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: building in $folder"
    build "$folder" address,undefined ON lamentine-tests lamentine-render lamentine-threads lamentine-stress lamentine-fuzzers
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: unit, thread and stress tests"
    # The stress test's 100 000 blocks belong to the normal build; here 3 000
    # of them (with a few new preparations) cover the same paths in a minute.
    LAMENTINE_STRESS_BLOCKS=3000 ctest --test-dir "$folder" -L 'unit|threads|stress' -j2 --output-on-failure
}

run_tsan() {
    local folder="$root/build-tsan"
    echo "== ThreadSanitizer: building in $folder"
    build "$folder" thread OFF lamentine-threads
    echo "== ThreadSanitizer: thread test"
    LAMENTINE_THREAD_SECONDS=10 ctest --test-dir "$folder" -L threads --output-on-failure
}

for stage in "${stages[@]}"; do
    case "$stage" in
        asan) run_asan ;;
        tsan) run_tsan ;;
        fuzzers) build "$root/build-asan" address,undefined ON lamentine-fuzzers ;;
        *) echo "usage: $0 [asan] [tsan] [fuzzers]" >&2; exit 2 ;;
    esac
done
