#!/usr/bin/env bash
# Installs what a player needs (nothing for tests or benchmarks), builds the game and its save tool
# (build/release/app/zentrovan, build/release/app/zentrovan-save) and starts the game. Extra
# arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh play
cmake --preset release -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target zentrovan zentrovan-save
exec ./build/release/app/zentrovan "$@"
