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

  /// The scene was named on the command line (the windowed game, screenshots and play
  /// mode otherwise play "main").
  bool sceneGiven = false;

  // Windowed and screenshot modes (WindowedRun.h, ScreenshotRun.h).
  /// Renders offscreen and writes frame `frames` to this PNG file instead of playing.
  std::string screenshot;
  /// `frames` was given: a windowed run quits after that many frames.
  bool framesGiven = false;
  /// Window (or screenshot) size in screen units.
  int width = 720;
  int height = 1280;
  /// Starts the windowed game with the frame-time overlay shown (F3 toggles it).
  bool showFrameTimes = false;
  /// Turns the scene's debug aids on in the windowed game (key A adds a ball that is not saved).
  bool debugAids = false;

  // Play mode (PlayMode.h): the game's main scene played headless for a number of game seconds.
  /// Game seconds to play headless; 0: no play mode (a --frames run of the scene).
  double seconds = 0.0;
  /// Adds a player who taps and buys through the menu.
  bool autoplay = false;
  /// Game seconds between progress lines.
  double progressEvery = 10.0;
  /// Shows information messages of the log (play mode hides them: the game logs every hit).
  bool verbose = false;
};

/// Game seconds of the headless autoplay demo played when no window can be opened.
inline constexpr double FallbackDemoSeconds = 60.0;

/// Runs the app; returns the process exit code: 0 on success, 1 when the scene cannot load, 2 for a
/// missing assets folder, 3 when another game holds the save folder, 4 when the last save failed.
int RunApp(const AppOptions& options);

}  // namespace Zentrovan
