#pragma once
// ArenaSession: one headless run of the arena, for the app's play mode, tests and benchmarks. It
// creates the engine (fixed frame time, seeded random), attaches the input, user-interface and
// (silent) audio systems a player's presses and the scene's sounds go through, loads the scene and
// optionally adds an ArenaAutoplayer. The figures come from the scene's ArenaReferee.
//
//   ArenaSession arena({.seed = 7, .autoplay = true});
//   if (!arena.IsLoaded()) return 1;                       // problems are in the log
//   arena.RunUntil(120.0, 10.0, [](const ArenaStats& s) { /* progress line */ });
//   ArenaStats end = arena.Finish();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Engine;
}
class ArenaReferee;
class ArenaAutoplayer;

/// Where an arena run stands.
struct ArenaStats {
  double gameSeconds = 0.0;
  std::int64_t frames = 0;
  /// "won", "lost" or "none" (the round still on, or no referee).
  std::string result = "none";
  int playerHealth = 0;
  /// Enemies of the current round, and how many of them are still alive or beaten.
  int enemies = 0;
  int enemiesLeft = 0;
  int enemiesDefeated = 0;
  int shotsFired = 0;
  int hits = 0;
  /// Rounds that ended with a result.
  int rounds = 0;
  /// Wall-clock seconds spent running frames.
  double realSeconds = 0.0;
};

class ArenaSession {
 public:
  struct Options {
    std::uint32_t seed = 0;
    float frameTime = 1.0f / 60.0f;
    /// Adds the scripted player; without it the player stands still.
    bool autoplay = false;
    /// The scripted player restarts a round once it ends (for long demos).
    bool restartAfterResult = false;
    /// Assets folder; empty: the engine's default ($ZENTROVAN_ASSETS_DIR or the built-in one).
    std::filesystem::path assetsDir;
    /// A scene name under assets/scenes or a .json path.
    std::string scene = "arena";
    /// Runs on the new engine before the scene loads.
    std::function<void(Platform::Engine&)> beforeLoad;
  };

  explicit ArenaSession(const Options& options);
  ~ArenaSession();
  ArenaSession(const ArenaSession&) = delete;
  ArenaSession& operator=(const ArenaSession&) = delete;

  /// True when the scene loaded and holds a referee; otherwise the session runs nothing.
  bool IsLoaded() const { return _loaded; }
  Platform::Engine& GetEngine() { return *_engine; }
  /// The scene's referee, or nullptr (also after Finish).
  ArenaReferee* GetReferee() const;
  /// The scripted player, or nullptr without autoplay.
  ArenaAutoplayer* GetAutoplayer() const;

  /// One frame of the fixed frame time.
  void RunFrame();
  /// Runs frames until `gameSeconds` of game time have passed since the session began, calling
  /// `progress` every `progressEvery` game seconds (0: never).
  void RunUntil(double gameSeconds, double progressEvery = 0.0,
                const std::function<void(const ArenaStats&)>& progress = {});
  /// Runs frames until the round has a result or `gameSeconds` have passed; true on a result.
  bool RunUntilResult(double gameSeconds);
  /// The figures now.
  ArenaStats Stats() const;
  /// Shuts the engine down and returns the last figures. Nothing runs afterwards.
  ArenaStats Finish();

 private:
  std::unique_ptr<Platform::Engine> _engine;
  float _frameTime;
  bool _loaded = false;
  bool _finished = false;
  double _realSeconds = 0.0;
  ArenaStats _final;
};
