/*
 * Builds an engine, loads one scene on it and drives it frame by frame without waiting on a clock.
 * The constructor records whether the scene loaded; that flag and the one set by ShutDown gate the
 * frame methods, so on a failed or ended session they do nothing. Game time is read from
 * Platform::Time, while wall time is summed here around each engine frame.
 */
#include "play/HeadlessSession.h"

#include <chrono>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "play/StopSignals.h"

namespace Play {

HeadlessSession::HeadlessSession(const SessionOptions& options, std::string_view defaultScene,
                                 GameInstaller install)
    : _engine(std::make_unique<Platform::Engine>(Platform::EngineSettings{options.frameTime, options.seed})) {
  Platform::Engine& engine = *_engine;
  // A player's presses travel device → input system → user interface or abilities.
  // Silent: the scene's sounds are played as in a window, into no device.
  AddPlaySubsystems(engine);
  // The hook finds the play subsystems already attached.
  if (options.beforeLoad) options.beforeLoad(engine);
  const std::string_view scene = options.scene.empty() ? defaultScene : std::string_view(options.scene);
  _loaded = LoadScene(engine, options.assetsDir, scene, install) != nullptr;
}

// Defined here, where Engine is a complete type: the header only declares it, and unique_ptr needs
// the whole type to delete it.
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
  // The stall check compares two clocks: the unscaled time of the last frame that moved game time,
  // and the unscaled time now.
  double lastMoved = Platform::Time::UnscaledTime();
  double lastGameTime = Platform::Time::GameTime();
  while (Platform::Time::GameTime() < goal) {
    RunFrame();
    if (const int signal = StopSignals::Received()) {
      Platform::Log::Warning(std::string("[Session] ") + StopSignals::NameOf(signal) +
                             " received; stopping after this frame");
      break;
    }
    double now = Platform::Time::GameTime();
    if (now > lastGameTime) {
      lastGameTime = now;
      lastMoved = Platform::Time::UnscaledTime();
    } else if (Platform::Time::UnscaledTime() - lastMoved > 60.0) {
      Platform::Log::Warning("[Session] game time has not moved for a minute of frames (paused?); stopping");
      break;
    }
    // The next mark is counted from the planned one, not from now, so lines don't drift: every 10
    // s from 0 gives 10, 20, 30. At most one call is made per frame.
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

}  // namespace Play
