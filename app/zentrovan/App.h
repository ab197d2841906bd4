#pragma once
// The zentrovan executable's work, apart from argument parsing: find the game the scene names, and
// run the mode asked for (window, screenshot, headless play, a scene's frames) with that game.

#include <string>

#include "play/GameRunner.h"
#include "play/RunSettings.h"
#include "play/window/WindowedRun.h"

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

  /// What every run is told; the modes below read it as it stands. A size of 0 is the game's own.
  Play::RunSettings run;
  /// Headless play (the scene's game's runner): game seconds as fast as the machine allows; 0
  /// seconds: no play mode (the app plays FallbackDemoSeconds when it must).
  Play::PlayOptions play;
  /// The windowed game (play/WindowedRun.h).
  Play::WindowedOptions window;
};

/// Game seconds of the headless autoplay demo played when no window can be opened.
inline constexpr double FallbackDemoSeconds = 60.0;
/// Exit code of a command line the game cannot run (an unknown option, a value out of range).
inline constexpr int ExitUsage = 5;

/// Runs the app; returns the process exit code: 0 on success, 1 when the scene cannot load (or names
/// a game this executable does not have), 2 for a missing assets folder, 3 when another game holds the save
/// folder, 4 when the last save failed.
int RunApp(const AppOptions& options);

}  // namespace Zentrovan
