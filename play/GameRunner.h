#pragma once
// GameRunner: what a game tells the shared runs about itself. Each game (the ball game, the arena)
// declares one; the executable lists them, and a scene file's "game" field picks the one that runs
// it (SceneGame.h). The windowed run, the screenshot and a scene's frames are the same for every
// game; the headless play (its player, progress lines and summary) is each game's own.
//
//   const Play::GameRunner* runner = Play::FindRunner(runners, "arena");
//   runner->PlayHeadless(run, {.seconds = 60, .autoplay = true}, stdout);

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "play/PlayEngine.h"
#include "play/RunSettings.h"

namespace Platform {
class Engine;
}

namespace Play {

/// Headless play of a game: game seconds as fast as the machine allows.
struct PlayOptions {
  /// Game seconds to play.
  double seconds = 0.0;
  /// Adds the game's scripted player.
  bool autoplay = false;
  /// Game seconds between progress lines (0: none).
  double progressEvery = 10.0;
  /// Also writes the summary to this file as one JSON object (empty: no file).
  std::string summaryJson;
};

/// Screen units.
struct ScreenSize {
  int width = 720;
  int height = 1280;
};

/// What the windowed run lets a game change while it plays.
class WindowedView {
 public:
  virtual ~WindowedView() = default;
  /// Multisampling and the share of the window's pixels drawn (1: all).
  virtual void SetQuality(int samples, float renderScale) = 0;
  /// A last line of the frame-time overlay (F3).
  virtual void SetOverlayLine(std::string line) = 0;
};

/// A game's part in one windowed run, made once its scene has loaded.
class WindowedGame {
 public:
  virtual ~WindowedGame() = default;
  /// After every frame: the CPU seconds of its work, and the window's pixels per screen unit.
  virtual void AfterFrame(double workSeconds, float pixelScale) {}
  /// Before the engine shuts down at the end of the run.
  virtual void BeforeQuit() {}
};

/// Options of a windowed run that a game reads.
struct WindowedGameOptions {
  /// Debug aids asked for (--debug).
  bool debugAids = false;
  /// A graphics quality asked for by name ("Auto", "Low", "High"); empty: the player's own choice.
  std::string quality;
};

class GameRunner {
 public:
  virtual ~GameRunner() = default;
  /// The name scene files give in their "game" field.
  virtual std::string_view Name() const = 0;
  /// Registers the game's component types (and its hooks) on a new engine.
  virtual GameInstaller Installer() const = 0;
  /// The window and screenshot size when none is asked for.
  virtual ScreenSize DefaultSize() const { return {}; }
  /// Plays the scene of `run` headless for `options.seconds`, printing progress lines and a summary
  /// to `out`; returns the exit code (0 on success, 1 when the scene cannot load or the summary file
  /// cannot be written).
  virtual int PlayHeadless(const RunSettings& run, const PlayOptions& options, std::FILE* out) const = 0;
  /// The game's part in a windowed run of its loaded scene; null for a game with none.
  virtual std::unique_ptr<WindowedGame> StartWindowed(Platform::Engine& engine, WindowedView& view,
                                                      const WindowedGameOptions& options) const {
    return nullptr;
  }
};

/// The runner named `name` among `runners`, or nullptr.
const GameRunner* FindRunner(std::span<const GameRunner* const> runners, std::string_view name);

}  // namespace Play
