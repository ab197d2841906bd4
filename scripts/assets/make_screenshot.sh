#!/usr/bin/env bash
# Renders docs/screenshot.png offscreen (no display needed): the twelfth picture with nine balls,
# from saves written for the shot into a folder of its own (the player's saves are left alone).
# Usage: scripts/assets/make_screenshot.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/dev}"
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
folder="$saves/KVData/KVSaveLoadManager"
mkdir -p "$folder"
cat > "$saves/level.json" <<'JSON'
{"CurrentLevel": 0, "ArtLevel": 11, "ballNumbers": [2, 4, 8, 16, 32, 64, 2, 2, 4],
 "AddBallLevel": 8, "AddBallIncrement": 0, "SpeedUpLevel": 3, "SpeedUpLevelIncrement": 0,
 "MergeBallLevel": 3, "MergeBallLevelIncrement": 0}
JSON
echo '{"currency": 1234}' > "$saves/player.json"
"$build/app/zentrovan-save" convert "$saves/level.json" "$folder/ZentrovanLevelData" --to binary --type level
"$build/app/zentrovan-save" convert "$saves/player.json" "$folder/ZentrovanPlayerData" --to binary --type player
# A player who has tapped before: no first-start hint over the field.
echo '{"quality": "High", "tapHintDone": true}' > "$folder/ZentrovanPreferences"
mkdir -p docs
ZENTROVAN_DATA_DIR="$saves" "$build/app/zentrovan" --screenshot docs/screenshot.png --frames 150 --seed 5
