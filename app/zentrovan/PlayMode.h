#pragma once
// Play mode of the zentrovan executable: the real game played headless for a number of game
// seconds, as fast as the machine allows, with progress lines and a summary on the console.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace Zentrovan {

struct PlayOptions {
  double seconds = 60.0;
  std::uint32_t seed = 0;
  bool autoplay = false;
  /// Game seconds between progress lines (0: none).
  double progressEvery = 10.0;
  float frameTime = 1.0f / 60.0f;
  std::filesystem::path assetsDir;
  std::string scene = "main";
};

/// Plays, printing to `out`; returns the process exit code (0 on success, 1 when the scene cannot load).
int RunPlay(const PlayOptions& options, std::FILE* out);

/// True when SDL finds a display to open a window on.
bool HasDisplay(std::string& why);

}  // namespace Zentrovan
