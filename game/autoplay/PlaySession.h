#pragma once
// PlaySession: one headless run of the real game, for the app's play mode, soak tests and
// benchmarks. On a Play::HeadlessSession of the main scene it optionally adds an Autoplayer, and keeps
// the figures of the run (pictures completed, purchases) by listening to the event bus. Saves go wherever the
// data folder is ($ZENTROVAN_DATA_DIR when set), so the next session continues from them.
//
//   PlaySession session({.seed = 42, .autoplay = true});
//   if (!session.IsLoaded()) return 1;                   // problems are in the log
//   session.RunFor(600.0, 10.0, [](const PlayStats& s) { /* progress line */ });
//   PlayStats end = session.Finish();                     // saves, then shuts the engine down

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "game/events/UpgradeEvent.h"
#include "play/HeadlessSession.h"

class Autoplayer;

/// Where a run stands.
struct PlayStats {
  double gameSeconds = 0.0;
  std::int64_t frames = 0;
  /// Pictures completed during this session (art-complete events).
  int picturesCompleted = 0;
  /// The saved art level: pictures completed over every session.
  std::int32_t artLevel = 0;
  std::int32_t currency = 0;
  /// The saved numbers of the balls in play.
  std::vector<std::int32_t> balls;
  /// Upgrades bought during this session, by UpgradeType (add ball, speed, merge).
  std::array<int, 3> purchases{};
  /// Taps on the field by the autoplayer.
  int taps = 0;
  /// Wall-clock seconds spent running frames.
  double realSeconds = 0.0;
};

class PlaySession : public Play::HeadlessSession,
                    public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent>,
                    public Korvane::Tools::KVEventListener<UpgradeEvent> {
 public:
  /// The scene defaults to "main".
  using Options = Play::SessionOptions;

  explicit PlaySession(const Options& options);
  ~PlaySession() override;

  /// The autoplayer, or nullptr without autoplay.
  Autoplayer* GetAutoplayer() const;

  /// Runs frames until `gameSeconds` of game time have passed since the session began, calling
  /// `progress` every `progressEvery` game seconds (0: never). Stops early (with a warning) when
  /// game time stands still for a minute of frames, as when the game is paused.
  void RunUntil(double gameSeconds, double progressEvery = 0.0,
                const std::function<void(const PlayStats&)>& progress = {});
  /// The figures now.
  PlayStats Stats() const;
  /// Asks the game to save (the game event Save), shuts the engine down and returns the last
  /// figures. Nothing runs afterwards.
  PlayStats Finish();

  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override;
  void OnKVEvent(UpgradeEvent upgradeEvent) override;

 private:
  int _picturesCompleted = 0;
  std::array<int, 3> _purchases{};
  PlayStats _final;
};
