#pragma once
// HeadlessSession: what every headless run of a scene shares (the play mode, soak tests,
// benchmarks). It creates the engine (fixed frame time, seeded random), attaches the input,
// user-interface and silent audio systems a player's presses and the scene's sounds go through,
// loads the scene with its game's component types and runs frames, timing them. Each game's
// session (PlaySession, ArenaSession) adds its player and its figures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "play/PlayEngine.h"

namespace Platform {
class Engine;
}

namespace Play {

/// What every headless session of every game is told.
struct SessionOptions {
  std::uint32_t seed = 0;
  float frameTime = 1.0f / 60.0f;
  /// Adds the game's scripted player.
  bool autoplay = false;
  /// Assets folder; empty: the engine's default ($ZENTROVAN_ASSETS_DIR or the built-in one).
  std::filesystem::path assetsDir;
  /// A scene name under assets/scenes or a .json path; empty: the game's own scene.
  std::string scene;
  /// Runs on the new engine before the scene loads (extra subsystems, listeners that must come
  /// before the scene's own on the event bus).
  std::function<void(Platform::Engine&)> beforeLoad;
};

class HeadlessSession {
 public:
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  /// True when the scene loaded; otherwise the session runs nothing.
  bool IsLoaded() const { return _loaded; }
  Platform::Engine& GetEngine() { return *_engine; }
  const Platform::Engine& GetEngine() const { return *_engine; }

  /// One frame of the fixed frame time.
  void RunFrame();

 protected:
  /// Loads `options.scene` (or `defaultScene` when it is empty) with the game `install` adds.
  HeadlessSession(const SessionOptions& options, std::string_view defaultScene, GameInstaller install);
  ~HeadlessSession();

  /// Runs frames until `gameSeconds` of game time have passed since the session began, calling
  /// `progress` every `progressEvery` game seconds (0: never). Stops early (with a warning) when
  /// game time stands still for a minute of frames, as when the scene is paused, and after the
  /// frame in which a stop signal arrived (StopSignals.h).
  void RunFramesUntil(double gameSeconds, double progressEvery, const std::function<void()>& progress);
  /// Shuts the engine down; nothing runs afterwards.
  void ShutDown();
  bool IsFinished() const { return _finished; }
  /// Wall-clock seconds spent running frames.
  double RealSeconds() const { return _realSeconds; }
  /// For a scene that loaded but is not what the session runs.
  void RefuseScene() { _loaded = false; }

 private:
  std::unique_ptr<Platform::Engine> _engine;
  bool _loaded = false;
  bool _finished = false;
  double _realSeconds = 0.0;
};

}  // namespace Play
