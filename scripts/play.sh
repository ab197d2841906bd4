#!/usr/bin/env bash
# Installs what is missing, builds Zentrovan and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zentrovan
exec ./build/release/app/zentrovan "$@"
