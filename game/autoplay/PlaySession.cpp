#include "game/autoplay/PlaySession.h"

#include <chrono>

#include "game/Game.h"
#include "game/autoplay/Autoplayer.h"
#include "game/data/GameDataManager.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/SoundList.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiSystem.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Tools::EventRegister;

PlaySession::PlaySession(const Options& options)
    : _engine(std::make_unique<Platform::Engine>(Platform::EngineSettings{options.frameTime, options.seed})) {
  Platform::Engine& engine = *_engine;
  // A player's presses travel device → input system → user interface → button.
  Platform::InputSystem::Of(engine);
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  }
  // Silent: the game's sounds are played as in a window, into no device.
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>());
  }
  if (options.beforeLoad) options.beforeLoad(engine);
  std::filesystem::path assets = options.assetsDir.empty() ? engine.GetAssets().GetRoot() : options.assetsDir;
  _loaded = Game::Load(engine, assets, options.scene) != nullptr;
  if (!_loaded) return;
  if (auto* audio = engine.GetSubsystem<Platform::AudioSubsystem>()) {
    audio->UseSoundList(engine.GetAssets().Get<Platform::SoundList>("sounds"));
  }
  if (options.autoplay) engine.CreateSceneObject("Autoplayer").AddComponent<Autoplayer>();
  // After the game's own listeners, so this one never changes the order they rely on.
  EventRegister::KVEventStartListening<GameEvent>(this);
  EventRegister::KVEventStartListening<UpgradeEvent>(this);
}

PlaySession::~PlaySession() {
  EventRegister::KVEventStopListening<GameEvent>(this);
  EventRegister::KVEventStopListening<UpgradeEvent>(this);
}

Autoplayer* PlaySession::GetAutoplayer() const {
  return _finished ? nullptr : _engine->FindFirstObjectOfType<Autoplayer>();
}

void PlaySession::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::ArtComplete) ++_picturesCompleted;
}

void PlaySession::OnKVEvent(UpgradeEvent upgradeEvent) {
  auto type = static_cast<std::size_t>(upgradeEvent.UpgradeType);
  if (type < _purchases.size()) ++_purchases[type];
}

void PlaySession::RunFrame() {
  if (!_loaded || _finished) return;
  auto start = std::chrono::steady_clock::now();
  _engine->RunFrame();
  _realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PlaySession::RunUntil(double gameSeconds, double progressEvery,
                           const std::function<void(const PlayStats&)>& progress) {
  if (!_loaded || _finished) return;
  double nextProgress = progressEvery > 0.0 ? Platform::Time::GameTime() + progressEvery : 0.0;
  // Frames compare against a target a hair short of the goal: game time adds up a float frame time.
  const double goal = gameSeconds - 1e-6;
  double lastMoved = Platform::Time::UnscaledTime();
  double lastGameTime = Platform::Time::GameTime();
  while (Platform::Time::GameTime() < goal) {
    RunFrame();
    double now = Platform::Time::GameTime();
    if (now > lastGameTime) {
      lastGameTime = now;
      lastMoved = Platform::Time::UnscaledTime();
    } else if (Platform::Time::UnscaledTime() - lastMoved > 60.0) {
      Platform::Log::Warning(
          "[PlaySession] game time has not moved for a minute of frames (paused?); stopping");
      break;
    }
    if (progress && progressEvery > 0.0 && now >= nextProgress - 1e-6) {
      progress(Stats());
      nextProgress += progressEvery;
    }
  }
}

PlayStats PlaySession::Stats() const {
  if (_finished) return _final;
  PlayStats s;
  s.gameSeconds = Platform::Time::GameTime();
  s.frames = Platform::Time::FrameCount();
  s.picturesCompleted = _picturesCompleted;
  s.purchases = _purchases;
  s.realSeconds = _realSeconds;
  // Found, never created: a missing manager reads as zeros.
  if (const auto* data = _engine->FindFirstObjectOfType<GameDataManager>()) {
    s.artLevel = data->LevelData.ArtLevel;
    s.currency = data->PlayerData.currency;
    const auto& numbers = data->LevelData.ballNumbers;
    for (std::int32_t i = 0; i < numbers.Count(); ++i) s.balls.push_back(numbers[i]);
  }
  if (const Autoplayer* player = GetAutoplayer()) s.taps = player->GetTally().taps;
  return s;
}

PlayStats PlaySession::Finish() {
  if (_finished) return _final;
  if (_loaded) {
    // The game saves on every change of the currency; a purchase's new ball arrives just after its
    // save, so the run ends with the game's own save request to leave the files equal to the game.
    GameEvent::Trigger(GameEventTypes::Save);
  }
  _final = Stats();
  _engine->Shutdown();
  _finished = true;
  return _final;
}
