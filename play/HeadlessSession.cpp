#include "game/HeadlessSession.h"

#include <chrono>

#include "game/Game.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/SoundList.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiSystem.h"

HeadlessSession::HeadlessSession(const Options& options)
    : _engine(std::make_unique<Platform::Engine>(Platform::EngineSettings{options.frameTime, options.seed})) {
  Platform::Engine& engine = *_engine;
  // A player's presses travel device → input system → user interface or abilities.
  Platform::InputSystem::Of(engine);
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  }
  // Silent: the scene's sounds are played as in a window, into no device.
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr) {
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>());
  }
  if (options.beforeLoad) options.beforeLoad(engine);
  std::filesystem::path assets =
      options.assetsDir.empty() ? Platform::GetAssets(engine).GetRoot() : options.assetsDir;
  _loaded = Game::Load(engine, assets, options.scene) != nullptr;
  if (!_loaded) return;
  if (auto* audio = engine.GetSubsystem<Platform::AudioSubsystem>()) {
    audio->UseSoundList(Platform::GetAssets(engine).Get<Platform::SoundList>("sounds"));
  }
}

HeadlessSession::~HeadlessSession() = default;

void HeadlessSession::RunFrame() {
  if (!_loaded || _finished) return;
  auto start = std::chrono::steady_clock::now();
  _engine->RunFrame();
  _realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void HeadlessSession::RunFramesUntil(double gameSeconds, double progressEvery,
                                     const std::function<void()>& progress) {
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
      Platform::Log::Warning("[Session] game time has not moved for a minute of frames (paused?); stopping");
      break;
    }
    if (progress && progressEvery > 0.0 && now >= nextProgress - 1e-6) {
      progress();
      nextProgress += progressEvery;
    }
  }
}

void HeadlessSession::ShutDown() {
  if (_finished) return;
  _engine->Shutdown();
  _finished = true;
}
