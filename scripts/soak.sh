#!/usr/bin/env bash
# Plays the ball game and the arena headless for many game hours (24 by default) and reports how the
# game's resident memory moves from the end of its first game hour to the end of its last: a game that
# holds flat memory ends within 1 MB of its first hour. Exits 1 when either grows by more.
#   ./scripts/soak.sh [game hours] [zentrovan binary]
# A game hour takes some 12 s of the ball game on one core, 1 s of the arena. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
hours="${1:-24}"
game="${2:-build/dev/app/zentrovan}"
limit_kb=1024
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one game, printing its resident memory (kB) at the end of every game hour.
soak() {
  local name="$1"
  shift
  mkdir -p "$work/$name"
  mkfifo "$work/$name.out"
  ZENTROVAN_DATA_DIR="$work/$name" "$game" --headless --seed 1 --autoplay --seconds "$((hours * 3600))" \
    --progress 3600 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  local first="" last="" hour=0
  while IFS= read -r line; do
    case "$line" in
      "["*)
        hour=$((hour + 1))
        last="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
        [ -n "$first" ] || first="$last"
        ;;
    esac
  done <"$work/$name.out"
  wait "$pid" || { echo "$name: the game failed:"; cat "$work/$name.err"; return 2; }
  local growth=$((last - first))
  echo "$name: ${first} kB after game hour 1, ${last} kB after game hour ${hour}: $((growth)) kB"
  [ "$growth" -le "$limit_kb" ]
}

status=0
soak "ball game" || status=1
soak "arena" --scene arena || status=1
[ "$status" -eq 0 ] && echo "flat: both within ${limit_kb} kB of their first hour" || echo "memory grows"
exit "$status"
