#!/usr/bin/env bash
# The JUCE-free engine and its tests (the golden outputs among them) built
# with Debian's aarch64 cross compiler and run under qemu-user: the NEON
# kernels and the aarch64 C library's sinf must give the recorded sound bit
# for bit (LAMENTINE_GOLDEN_EXACT=1 holds every recording to that).
#
#     tools/aarch64-tests.sh [BUILD_DIR]      (default: build-aarch64)
#
# Needs g++-aarch64-linux-gnu and qemu-user (tools/debian-test-packages.txt).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-aarch64}
sysroot=/usr/aarch64-linux-gnu

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: install g++-aarch64-linux-gnu and qemu-user" >&2; exit 1; }
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/tests/engine/cross" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_FIND_ROOT_PATH="$sysroot" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY "${launcher[@]}" >/dev/null
nice -n 10 cmake --build "$build" -j2 --target lamentine-engine-tests

LAMENTINE_GOLDEN_EXACT=1 qemu-aarch64 -L "$sysroot" "$build/lamentine-engine-tests"
