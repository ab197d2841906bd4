#!/usr/bin/env bash
# Renders docs/screenshot.png offscreen (no display needed): the twelfth picture with nine balls,
# from saves written for the shot into a folder of its own (the player's saves are left alone).
# Usage: scripts/assets/make_screenshot.sh [BUILD_DIR [OUTPUT]]   (default build/dev, docs/screenshot.png)
# The picture depends on nothing but the build: fixed saves, seed, frame time, size and quality, the
# shipped assets and SDL's offscreen driver, whatever the caller's environment says.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/dev}"
output="${2:-docs/screenshot.png}"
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
mkdir -p "$(dirname "$output")"
env -u ZENTROVAN_ASSETS_DIR -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ZENTROVAN_DATA_DIR="$saves" "$build/app/zentrovan" --screenshot "$output" --frames 150 --seed 5 \
  --width 720 --height 1280
