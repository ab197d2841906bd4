#pragma once
// ArenaSession: one headless run of the arena, for the app's play mode, tests and benchmarks. On a
// Play::HeadlessSession of an arena scene it optionally adds an ArenaAutoplayer; the figures come from
// the scene's ArenaReferee.
//
//   ArenaSession arena({.seed = 7, .autoplay = true});
//   if (!arena.IsLoaded()) return 1;                       // problems are in the log
//   arena.RunUntil(120.0, 10.0, [](const ArenaStats& s) { /* progress line */ });
//   ArenaStats end = arena.Finish();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "play/HeadlessSession.h"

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
  /// The wave reached this round (1 for the first) and how many the round has.
  int wave = 0;
  int waves = 0;
  /// This round's score and the best one kept.
  int score = 0;
  int bestScore = 0;
  /// Wall-clock seconds spent running frames.
  double realSeconds = 0.0;
};

class ArenaSession : public Play::HeadlessSession {
 public:
  /// The scene defaults to "arena"; `autoplay` adds the scripted player (else the player stands still).
  using Options = Play::SessionOptions;

  /// `restartAfterResult`: the scripted player restarts a round once it ends (for long demos).
  explicit ArenaSession(const Options& options, bool restartAfterResult = false);

  /// The scene's referee, or nullptr (also after Finish).
  ArenaReferee* GetReferee() const;
  /// The scripted player, or nullptr without autoplay.
  ArenaAutoplayer* GetAutoplayer() const;

  /// Runs frames until `gameSeconds` of game time have passed since the session began, calling
  /// `progress` every `progressEvery` game seconds (0: never). Stops early (with a warning) when
  /// game time stands still for a minute of frames.
  void RunUntil(double gameSeconds, double progressEvery = 0.0,
                const std::function<void(const ArenaStats&)>& progress = {});
  /// Runs frames until the round has a result or `gameSeconds` have passed; true on a result.
  bool RunUntilResult(double gameSeconds);
  /// The figures now.
  ArenaStats Stats() const;
  /// Shuts the engine down and returns the last figures. Nothing runs afterwards.
  ArenaStats Finish();

 private:
  ArenaStats _final;
};
