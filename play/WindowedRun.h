#pragma once
// The windowed game: a window with an OpenGL 3.3 core context, the game's scene played with mouse,
// touch, keyboard and game controllers, sound through SDL_mixer (silent on the dummy driver) and
// vibration where a device has it. Frames are paced at the engine's target rate (60 by default);
// F3 shows or hides the frame-time overlay; F12 writes a screenshot; closing the window quits.

#include <filesystem>
#include <optional>

#include "app/zentrovan/RunSettings.h"
#include "game/settings/GamePreferences.h"

namespace Zentrovan {

struct WindowedOptions {
  bool showFrameTimes = false;             ///< start with the frame-time overlay shown
  bool debugAids = false;                  ///< debug lines drawn; key A adds an unsaved ball
  int maxFrames = 0;                       ///< quit after this many frames (0: when the window closes)
  std::filesystem::path screenshotAtExit;  ///< when set, the last frame is written there as PNG
  /// Graphics quality to start with (else the player's choice from the settings panel).
  std::optional<GraphicsQuality> quality;
  /// When set, each frame's work time in milliseconds is written there, one a line.
  std::filesystem::path frameLog;
};

/// Plays in a window until it closes; returns the exit code. std::nullopt, before anything is
/// played, when no window with an OpenGL 3.3 context can be opened here (the caller falls back).
std::optional<int> RunWindowed(const RunSettings& run, const WindowedOptions& options);

}  // namespace Zentrovan
