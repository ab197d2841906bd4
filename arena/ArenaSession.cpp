/*
 * Drives an arena scene frame by frame and turns the referee's state into plain figures. The
 * constructor turns down a scene without a referee and adds the scripted player on request. While
 * the session runs, Stats reads the referee afresh on each call; Finish stores the last figures in
 * _final, which Stats and Finish return from then on.
 */
#include "arena/ArenaSession.h"

#include <algorithm>

#include "arena/ArenaAutoplayer.h"
#include "arena/ArenaComponents.h"
#include "arena/ArenaReferee.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

ArenaSession::ArenaSession(const Options& options, bool restartAfterResult)
    : HeadlessSession(options, "arena", &Arena::Install) {
  if (!IsLoaded()) return;
  Platform::Engine& engine = GetEngine();
  if (engine.FindFirstObjectOfType<ArenaReferee>() == nullptr) {
    Platform::Log::Error("[Arena] The scene '" + (options.scene.empty() ? "arena" : options.scene) +
                         "' has no ArenaReferee: it is no arena");
    RefuseScene();
    return;
  }
  if (options.autoplay) {
    // restartAfterResult reaches only this component, so it has no effect without autoplay.
    auto& player = engine.CreateSceneObject("ArenaAutoplayer").AddComponent<ArenaAutoplayer>();
    player.RestartAfterResult = restartAfterResult;
  }
}

// Looked up on each call and not cached; a finished session answers null without asking the
// engine.
ArenaReferee* ArenaSession::GetReferee() const {
  return IsFinished() ? nullptr : GetEngine().FindFirstObjectOfType<ArenaReferee>();
}

ArenaAutoplayer* ArenaSession::GetAutoplayer() const {
  return IsFinished() ? nullptr : GetEngine().FindFirstObjectOfType<ArenaAutoplayer>();
}

void ArenaSession::RunUntil(double gameSeconds, double progressEvery,
                            const std::function<void(const ArenaStats&)>& progress) {
  // Calling an empty std::function throws, so it is not wrapped in the lambda below.
  if (!progress) return RunFramesUntil(gameSeconds, progressEvery, {});
  RunFramesUntil(gameSeconds, progressEvery, [&] { progress(Stats()); });
}

bool ArenaSession::RunUntilResult(double gameSeconds) {
  // Counted from now, unlike RunUntil. The small slack absorbs rounding: ten steps of 0.1 add up
  // to 0.9999999999999999, which would otherwise cost an extra frame to reach 1.0.
  const double goal = Platform::Time::GameTime() + gameSeconds - 1e-6;
  while (IsLoaded() && !IsFinished() && Platform::Time::GameTime() < goal) {
    RunFrame();
    const ArenaReferee* referee = GetReferee();
    if (referee != nullptr && referee->GetResult() != ArenaReferee::Result::None) return true;
  }
  return false;
}

ArenaStats ArenaSession::Stats() const {
  if (IsFinished()) return _final;
  ArenaStats s;
  s.gameSeconds = Platform::Time::GameTime();
  s.frames = Platform::Time::FrameCount();
  s.realSeconds = RealSeconds();
  if (const ArenaReferee* referee = GetReferee()) {
    s.result = referee->ResultName();
    s.playerHealth = referee->PlayerHealth();
    s.enemies = referee->EnemyCount();
    s.enemiesLeft = referee->EnemiesLeft();
    s.enemiesDefeated = referee->EnemiesDefeated();
    s.shotsFired = referee->ShotsFired();
    s.hits = referee->Hits();
    s.rounds = referee->RoundsPlayed();
    s.wave = referee->Wave();
    s.waves = referee->WaveCount();
    s.score = referee->Score();
    // The running score may already have passed the kept best: 900 against a best of 700 reports
    // 900.
    s.bestScore = std::max(referee->BestScore(), referee->Score());
  }
  return s;
}

ArenaStats ArenaSession::Finish() {
  if (IsFinished()) return _final;
  // Must come before ShutDown, since Stats reads the live engine and referee.
  _final = Stats();
  ShutDown();
  return _final;
}
