#!/usr/bin/env bash
# Builds and installs Lamentine with everything the tests need
# (tools/setup.sh --with-test-tools), then runs every test through CTest.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh" --with-test-tools

ctest --test-dir "$root/build" --output-on-failure -j2
