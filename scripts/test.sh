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
# Rebuilds of unchanged sources come from the compiler cache (CI keeps it outside the repository).
command -v ccache >/dev/null && extra+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 600
