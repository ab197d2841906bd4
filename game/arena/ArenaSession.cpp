/*
 * Steps a private engine through an arena scene and reports how the fight stands. The constructor
 * must find a referee in the loaded scene before it sets _loaded, and without that flag the
 * frame-running methods run nothing. RunUntil and RunUntilResult both go through RunFrame, which
 * also adds up the wall-clock time. Finish stores the last figures before the engine shuts down,
 * and from then on Stats answers from that copy.
 */
#include "game/arena/ArenaSession.h"

#include <chrono>

#include "game/Game.h"
#include "game/arena/ArenaAutoplayer.h"
#include "game/arena/ArenaReferee.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/SoundList.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiSystem.h"

// RunUntil divides by _frameTime, so a zero or negative option becomes 1/60 here; the engine
// receives the option as given.
ArenaSession::ArenaSession(const Options& options)
    : _engine(std::make_unique<Platform::Engine>(Platform::EngineSettings{options.frameTime, options.seed})),
      _frameTime(options.frameTime > 0.0f ? options.frameTime : 1.0f / 60.0f) {
  Platform::Engine& engine = *_engine;
  // Keys travel device → input system → the player's abilities; taps reach the on-screen controls.
  Platform::InputSystem::Of(engine);
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  }
  // Silent: hit and death sounds play as in a window, into no device.
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>());
  }
  // The hook runs after the subsystems are attached, so it can find them, but before any scene
  // object is loaded.
  if (options.beforeLoad) options.beforeLoad(engine);
  std::filesystem::path assets = options.assetsDir.empty() ? engine.GetAssets().GetRoot() : options.assetsDir;
  if (Game::Load(engine, assets, options.scene) == nullptr) return;
  if (engine.FindFirstObjectOfType<ArenaReferee>() == nullptr) {
    Platform::Log::Error("[Arena] The scene '" + options.scene + "' has no ArenaReferee: it is no arena");
    return;
  }
  _loaded = true;
  if (auto* audio = engine.GetSubsystem<Platform::AudioSubsystem>()) {
    audio->UseSoundList(engine.GetAssets().Get<Platform::SoundList>("sounds"));
  }
  if (options.autoplay) {
    auto& player = engine.CreateSceneObject("ArenaAutoplayer").AddComponent<ArenaAutoplayer>();
    player.RestartAfterResult = options.restartAfterResult;
  }
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the complete
// type to delete it.
ArenaSession::~ArenaSession() = default;

ArenaReferee* ArenaSession::GetReferee() const {
  return _finished ? nullptr : _engine->FindFirstObjectOfType<ArenaReferee>();
}

ArenaAutoplayer* ArenaSession::GetAutoplayer() const {
  return _finished ? nullptr : _engine->FindFirstObjectOfType<ArenaAutoplayer>();
}

void ArenaSession::RunFrame() {
  if (!_loaded || _finished) return;
  auto start = std::chrono::steady_clock::now();
  _engine->RunFrame();
  _realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// gameSeconds is a point on the game clock, not a duration: a goal already passed runs no frames.
void ArenaSession::RunUntil(double gameSeconds, double progressEvery,
                            const std::function<void(const ArenaStats&)>& progress) {
  if (!_loaded || _finished) return;
  double nextProgress = progressEvery > 0.0 ? Platform::Time::GameTime() + progressEvery : 0.0;
  // A hair short of the goal: game time adds up a float frame time.
  const double goal = gameSeconds - 1e-6;
  // Game time that stands still (a paused scene) would loop for ever: a frame budget ends it.
  const std::int64_t maxFrames =
      Platform::Time::FrameCount() + static_cast<std::int64_t>(gameSeconds / _frameTime) * 4 + 60;
  while (Platform::Time::GameTime() < goal) {
    // The budget is four times the frames the goal needs, plus 60: a goal of 10 at a frame time of
    // 0.25 allows 40 * 4 + 60 = 220 frames beyond the count on entry.
    if (Platform::Time::FrameCount() > maxFrames) {
      Platform::Log::Warning("[Arena] game time is not moving (paused?); stopping");
      break;
    }
    RunFrame();
    const double now = Platform::Time::GameTime();
    // The same tolerance as the goal's, so a report due exactly at the end is still made before
    // the loop stops.
    if (progress && progressEvery > 0.0 && now >= nextProgress - 1e-6) {
      progress(Stats());
      nextProgress += progressEvery;
    }
  }
}

bool ArenaSession::RunUntilResult(double gameSeconds) {
  // Counted from the current time, unlike RunUntil, so repeated calls each get their full span.
  const double goal = Platform::Time::GameTime() + gameSeconds - 1e-6;
  while (_loaded && !_finished && Platform::Time::GameTime() < goal) {
    RunFrame();
    const ArenaReferee* referee = GetReferee();
    if (referee != nullptr && referee->GetResult() != ArenaReferee::Result::None) return true;
  }
  return false;
}

ArenaStats ArenaSession::Stats() const {
  if (_finished) return _final;
  ArenaStats s;
  s.gameSeconds = Platform::Time::GameTime();
  s.frames = Platform::Time::FrameCount();
  s.realSeconds = _realSeconds;
  if (const ArenaReferee* referee = GetReferee()) {
    s.result = referee->ResultName();
    s.playerHealth = referee->PlayerHealth();
    s.enemies = referee->EnemyCount();
    s.enemiesLeft = referee->EnemiesLeft();
    s.enemiesDefeated = referee->EnemiesDefeated();
    s.shotsFired = referee->ShotsFired();
    s.hits = referee->Hits();
    s.rounds = referee->RoundsPlayed();
  }
  return s;
}

ArenaStats ArenaSession::Finish() {
  if (_finished) return _final;
  // Stats must come before both the shutdown and the flag: once _finished is set it returns
  // _final, and GetReferee returns nullptr.
  _final = Stats();
  _engine->Shutdown();
  _finished = true;
  return _final;
}
