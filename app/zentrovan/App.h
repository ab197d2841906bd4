#pragma once
// The zentrovan executable's work, apart from argument parsing: set up the engine, load the scene,
// run frames, report.

#include <cstdint>
#include <optional>
#include <string>

namespace Zentrovan {

struct AppOptions {
  bool headless = false;
  int frames = 600;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  /// A scene name under assets/scenes or a .json path.
  std::string scene = "demo";
  /// Overrides the assets folder (else $ZENTROVAN_ASSETS_DIR, else the source tree's).
  std::string assetsDir;
  /// Seconds per frame of a headless run.
  float frameTime = 1.0f / 60.0f;
};

/// Runs the app; returns the process exit code (0 on success).
int RunApp(const AppOptions& options);

}  // namespace Zentrovan
