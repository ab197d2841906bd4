#pragma once
// The ball game's runner (scenes with "game": "balls"): played upright (720 × 1280); headless play
// with an autoplayer who taps and buys (--autoplay) or the balls alone, progress lines and a
// summary; in a window, the graphics quality (the settings panel's choice, adapted to the measured
// frames), the save-failure notice, the debug ball adder and a last save on the way out.

namespace Play {
class GameRunner;
}

namespace Game {

const Play::GameRunner& Runner();

}  // namespace Game
