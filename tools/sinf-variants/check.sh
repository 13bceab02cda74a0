#!/usr/bin/env bash
# Whether the sinf variants a user's machine may run give the LFOs the same
# bits on every argument they can produce (about 10^9): glibc's FMA variant
# (CPUs with FMA), its SSE2 variant (older CPUs; selected here by masking FMA
# with GLIBC_TUNABLES) and, where the cross compiler and qemu-user are
# installed, aarch64's. Not part of the test run: about a minute in all.
#
#     tools/sinf-variants/check.sh [WORK_DIR]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$(mktemp -d)}
flags=(-std=c++17 -O2 -ffp-contract=off -fno-fast-math -I"$root/source")

g++ "${flags[@]}" "$here/SinfScan.cpp" -o "$work/scan"
"$work/scan" >"$work/x86-default.txt"
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA "$work/scan" >"$work/x86-without-fma.txt"
results=("$work/x86-without-fma.txt")

if command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null; then
    aarch64-linux-gnu-g++ "${flags[@]}" "$here/SinfScan.cpp" -o "$work/scan-aarch64"
    qemu-aarch64 -L /usr/aarch64-linux-gnu "$work/scan-aarch64" >"$work/aarch64.txt"
    results+=("$work/aarch64.txt")
fi

status=0
for result in "${results[@]}"; do
    if cmp -s "$work/x86-default.txt" "$result"; then
        echo "same bits on every argument: $(basename "$result" .txt) and x86-default"
    else
        echo "DIFFERENT: $(basename "$result" .txt) and x86-default in blocks of 2^20 phases:"
        diff "$work/x86-default.txt" "$result" | grep '^>' | head -20
        status=1
    fi
done
exit $status
