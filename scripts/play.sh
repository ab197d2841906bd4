#!/usr/bin/env bash
# Installs what a player needs (nothing for tests or benchmarks), builds the game and its save tool
# (build/release/app/zentrovan, build/release/app/zentrovan-save) and starts the game. Extra
# arguments go to the game, which runs in the folder this script was started from: F12's
# screenshots and relative paths given as arguments land there, never in the source tree.
set -euo pipefail
caller="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/setup.sh play
cmake --preset release -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target zentrovan zentrovan-save
cd "$caller"
exec "$root/build/release/app/zentrovan" "$@"
