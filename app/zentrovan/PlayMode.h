#pragma once
// Play mode of the zentrovan executable: the real game played headless for a number of game
// seconds, as fast as the machine allows, with progress lines and a summary on the console.

#include <cstdio>
#include <string>

#include "app/zentrovan/RunSettings.h"

namespace Zentrovan {

struct PlayOptions {
  /// Game seconds to play; 0: no play mode (the app plays FallbackDemoSeconds when it must).
  double seconds = 0.0;
  /// Adds a player who taps and buys through the menu.
  bool autoplay = false;
  /// Game seconds between progress lines (0: none).
  double progressEvery = 10.0;
  /// Also writes the summary to this file as one JSON object (empty: no file).
  std::string summaryJson;
};

/// Plays, printing to `out` (the arena when the scene is one, see ArenaPlay.h); returns the process
/// exit code (0 on success, 1 when the scene cannot load or the summary file cannot be written).
int RunPlay(const RunSettings& run, const PlayOptions& options, std::FILE* out);

/// True when SDL finds a display to open a window on.
bool HasDisplay(std::string& why);

}  // namespace Zentrovan
