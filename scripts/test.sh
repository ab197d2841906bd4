#!/usr/bin/env bash
# Installs what is missing, builds Zentrovan and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default: dev; also release, asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
./scripts/setup.sh
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 600
