#pragma once
// The zentrovan executable's work, apart from argument parsing: set up the engine, load the scene,
// run frames, report.

#include <string>

#include "app/zentrovan/PlayMode.h"
#include "app/zentrovan/RunSettings.h"
#include "app/zentrovan/WindowedRun.h"

namespace Zentrovan {

struct AppOptions {
  bool headless = false;
  /// Shows information messages of the log (play, the window and screenshots otherwise hide them:
  /// the game logs every hit).
  bool verbose = false;
  /// Frames of a headless scene run; a windowed run quits after them when given; a screenshot
  /// shows the last of them.
  int frames = 600;
  bool framesGiven = false;
  /// The random generator's starting value was given (else it comes from the clock).
  bool seedGiven = false;
  /// The scene was given (else the game's runs play "main" and a scene run plays "demo").
  bool sceneGiven = false;
  /// Renders offscreen and writes frame `frames` to this PNG file instead of playing.
  std::string screenshot;
  /// Writes the characters' AI states, transitions, weapon states, damage and deaths to this file
  /// in the Chrome trace-event format (empty: no trace).
  std::string trace;
  /// Prints the component catalogue (as text, JSON or Markdown) instead of playing.
  enum class Catalogue { None, Text, Json, Markdown };
  Catalogue listComponents = Catalogue::None;

  /// What every run is told; the modes below read it as it stands.
  RunSettings run;
  /// Play mode (PlayMode.h): the game's main scene played headless for a number of game seconds.
  PlayOptions play;
  /// The windowed game (WindowedRun.h).
  WindowedOptions window;
};

/// Game seconds of the headless autoplay demo played when no window can be opened.
inline constexpr double FallbackDemoSeconds = 60.0;

/// Runs the app; returns the process exit code: 0 on success, 1 when the scene cannot load, 2 for a
/// missing assets folder, 3 when another game holds the save folder, 4 when the last save failed.
int RunApp(const AppOptions& options);

}  // namespace Zentrovan
