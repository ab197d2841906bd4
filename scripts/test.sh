#!/usr/bin/env bash
# Installs what is missing, builds Zentrovan and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default: dev; also release, asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
./scripts/setup.sh all
jobs=$(nproc)
# Tests and benchmarks on, whatever an earlier play.sh left in the release folder's cache.
extra=(-DZV_BUILD_TESTS=ON)
[ "$preset" = asan ] || extra+=(-DZV_BUILD_BENCH=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 600
