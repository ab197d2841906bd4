#pragma once
// What every run of the zentrovan executable is told, whatever its mode (headless play, window,
// screenshot, a scene's frames): which scene from which assets, the random start value, the
// headless frame time and the screen size. The command line fills it once; each run reads it as it stands.

#include <cstdint>
#include <filesystem>
#include <string>

namespace Play {

struct RunSettings {
  /// A scene name under assets/scenes or a .json path.
  std::string scene = "main";
  /// The assets folder; empty: $ZENTROVAN_ASSETS_DIR, else the source tree's.
  std::filesystem::path assetsDir;
  std::uint32_t seed = 0;
  /// Seconds per frame of a headless run (the window paces itself).
  float frameTime = 1.0f / 60.0f;
  /// Window or screenshot size in screen units; 0: the game's own (GameRunner::DefaultSize).
  int width = 0;
  int height = 0;
};

}  // namespace Play
