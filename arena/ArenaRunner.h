#pragma once
// The arena's runner (scenes with "game": "arena"): a side view played wide (1280 × 720), and
// headless play with a scripted player (--autoplay) or a player who stands still, progress lines
// and a summary.

namespace Play {
class GameRunner;
}

namespace Arena {

const Play::GameRunner& Runner();

}  // namespace Arena
