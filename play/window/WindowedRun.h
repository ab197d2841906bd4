#pragma once
// The windowed run of every game: a window with the platform's GL context, the scene played with
// mouse, touch, keyboard and game controllers, sound through SDL_mixer (silent on the dummy driver)
// and vibration where a device has it. Frames are paced at the engine's target rate (60 by default);
// F3 shows or hides the frame-time overlay; F4 the AI states above the characters (shown from the
// start with debugAids); F5 reads the scene and its templates again and restarts it, or shows why it
// no longer loads while the old one goes on; F12 writes a screenshot; closing the window quits. The
// game takes part through its runner (GameRunner::StartWindowed).

#include <filesystem>
#include <optional>
#include <string>

#include "play/GameRunner.h"
#include "play/RunSettings.h"

namespace Play {

struct WindowedOptions {
  bool showFrameTimes = false;             ///< start with the frame-time overlay shown
  bool debugAids = false;                  ///< debug lines drawn, and the game's own aids
  int maxFrames = 0;                       ///< quit after this many frames (0: when the window closes)
  std::filesystem::path screenshotAtExit;  ///< when set, the last frame is written there as PNG
  /// Graphics quality to start with by name (else the player's choice, where the game has one).
  std::string quality;
  /// When set, each frame's work time in milliseconds is written there, one a line.
  std::filesystem::path frameLog;
};

/// Plays the scene of `run` in a window until it closes; returns the exit code. std::nullopt, before
/// anything is played, when no window with a GL context can be opened here (the caller falls back).
/// In a browser it returns 0 once the frames are started; the page's animation frames play them.
std::optional<int> RunWindowed(const RunSettings& run, const WindowedOptions& options,
                               const GameRunner& runner);

}  // namespace Play
