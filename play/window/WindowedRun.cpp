#include "play/window/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/MainLoop.h"
#include "platform/backends/SdlAudioDevice.h"
#include "platform/backends/SdlInputBackend.h"
#include "platform/backends/SdlVibrationDevice.h"
#include "platform/backends/Window.h"
#include "platform/debug/Debug.h"
#include "platform/device/Vibration.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "play/AIStateView.h"
#include "play/PlayEngine.h"
#include "play/SceneReload.h"
#include "play/window/FrameTimeOverlay.h"

namespace Play {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int DefaultFrameRate = 60;
// A frame that took longer (a dragged window, a debugger stop) advances the game by this much at
// most, so the balls never jump through the walls after a stall.
constexpr double LongestFrame = 0.1;

int PacedRate() {
  const int rate = Platform::Time::TargetFrameRate();
  return rate > 0 ? rate : DefaultFrameRate;
}

// Debug lines are drawn while the window plays with its debug aids on, and hidden again after.
struct DebugLinesScope {
  explicit DebugLinesScope(bool shown) { Platform::Debug::ShowLines(shown); }
  ~DebugLinesScope() { Platform::Debug::ShowLines(false); }
};

// Puts the null vibration device back however the run ends.
struct VibrationScope {
  VibrationScope() { Platform::Vibration::Open(Platform::OpenSdlVibration); }
  ~VibrationScope() { Platform::Vibration::SetDevice(nullptr); }
};

// F12: the frame just drawn, as zentrovan-<n>.png in the working folder (never overwriting one).
void SaveNumberedScreenshot(Platform::RenderSystem& render) {
  for (int n = 1; n < 10000; ++n) {
    const std::filesystem::path file = "zentrovan-" + std::to_string(n) + ".png";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) continue;
    if (render.SaveScreenshot(file.string())) {
      std::printf("zentrovan: screenshot %s\n", std::filesystem::absolute(file, ec).string().c_str());
      std::fflush(stdout);
    }
    return;
  }
}

// What the game may change in the window: the GL device's quality, the overlay's last line.
class GlWindowedView final : public WindowedView {
 public:
  GlWindowedView(Platform::GlRenderDevice& gl, FrameTimeOverlay& overlay) : _gl(gl), _overlay(overlay) {}
  void SetQuality(int samples, float renderScale) override { _gl.SetQuality(samples, renderScale); }
  void SetOverlayLine(std::string line) override { _overlay.SetQualityLine(std::move(line)); }

 private:
  Platform::GlRenderDevice& _gl;
  FrameTimeOverlay& _overlay;
};

// The windowed run between its frames: everything the frames share lives here, on the heap, so
// a browser can call Step long after the call that opened the window has returned.
class WindowedPlay final : public Platform::MainLoopState {
 public:
  WindowedPlay(std::unique_ptr<Platform::Window> window, std::unique_ptr<Platform::GlRenderDevice> device,
               const RunSettings& run, const WindowedOptions& options)
      : _options(options),
        _window(std::move(window)),
        _gl(*device),  // owned by the render subsystem below, which the run outlives
        _engine(Platform::EngineSettings{1.0f / DefaultFrameRate, run.seed}),
        _render(_engine.AddSubsystem(std::make_unique<Platform::RenderSystem>(std::move(device)))) {}

  // False, after saying why, when the scene cannot be loaded.
  bool Load(const RunSettings& run, const GameRunner& runner) {
    AddPlaySubsystems(_engine, Platform::OpenSdlAudio);
    _input = &Platform::InputSystem::Of(_engine);
    _inputBackend = std::make_unique<Platform::SdlInputBackend>(*_input);
    _inputBackend->Connect(*_window);  // mouse, touch, keys and game controllers
    _vibration.emplace();
    if (LoadScene(_engine, run.assetsDir, run.scene, runner.Installer()) == nullptr) {
      std::fprintf(stderr, "zentrovan: cannot load the scene '%s'; the problems are listed above\n",
                   run.scene.c_str());
      return false;
    }
    _debugLines.emplace(_options.debugAids);
    _overlay.emplace(_engine);
    _overlay->SetVisible(_options.showFrameTimes);
    _view.emplace(_gl, *_overlay);
    _game =
        runner.StartWindowed(_engine, *_view, {.debugAids = _options.debugAids, .quality = _options.quality});
    _aiView.emplace(_engine);
    _aiView->SetVisible(_options.debugAids);
    _reloadPanel.emplace(_engine);
    _run = run;
    _runner = &runner;
    if (!_options.frameLog.empty()) _frameLog.open(_options.frameLog);
    std::printf(
        "zentrovan: playing in a %dx%d window (F3: frame times, F4: AI states, F5: reload the scene, "
        "F12: screenshot)\n",
        _window->Width(), _window->Height());
    std::fflush(stdout);
    return true;
  }

  int TargetFrameRate() const override { return PacedRate(); }

  bool Step(double frameSeconds, bool displayPaced) override {
    Platform::Window& win = *_window;
    if (win.CloseRequested() || _engine.IsQuitRequested()) return false;
    win.PumpEvents();
    if (win.CloseRequested()) return false;
    const auto start = Clock::now();
    _engine.RunFrame(static_cast<float>(std::min(frameSeconds, LongestFrame)));
    // The frame's own work: with vertical sync the present's wait for the display is not part of it.
    const double work = std::max(0.0, std::chrono::duration<double>(Clock::now() - start).count() -
                                          (displayPaced ? win.LastPresentSeconds() : 0.0));

    if (_frameLog.is_open()) _frameLog << work * 1e3 << '\n';
    if (_game) _game->AfterFrame(work, win.PixelScale());
    if (_input->WasKeyPressedThisFrame(Platform::Key::F3)) _overlay->Toggle();
    if (_input->WasKeyPressedThisFrame(Platform::Key::F12)) SaveNumberedScreenshot(_render);
    if (_input->WasKeyPressedThisFrame(Platform::Key::F4)) _aiView->Toggle();
    if (_input->WasKeyPressedThisFrame(Platform::Key::F5)) {
      std::vector<std::string> problems;
      if (ReloadScene(_engine, _run, *_runner, problems)) {
        _reloadPanel->Hide();
        _game = _runner->StartWindowed(_engine, *_view,
                                       {.debugAids = _options.debugAids, .quality = _options.quality});
      } else {
        _reloadPanel->ShowProblems(_run.scene, problems);
      }
    }
    _aiView->Update();
    _reloadPanel->SetPixelScale(win.PixelScale());
    FrameTimes times;
    times.frameSeconds = frameSeconds;
    times.renderSeconds = _render.LastFrameSeconds();
    times.updateSeconds = std::max(0.0, work - times.renderSeconds);
    times.drawCalls = _render.Stats().drawCalls;
    times.meshInstances = _render.Stats().meshInstances;
    _overlay->AddFrame(times, win.PixelScale());
    return ++_frames != _options.maxFrames;
  }

  int Finish() override {
    if (!_options.screenshotAtExit.empty() && !_render.SaveScreenshot(_options.screenshotAtExit.string())) {
      std::fprintf(stderr, "zentrovan: the screenshot '%s' could not be written\n",
                   _options.screenshotAtExit.string().c_str());
    }
    if (_game) _game->BeforeQuit();
    _engine.Shutdown();
    std::printf("zentrovan: window closed after %d frames\n", _frames);
    return 0;
  }

 private:
  WindowedOptions _options;
  // The window outlives the engine, whose GL device draws into it; Step is the one place that reads
  // its events.
  std::unique_ptr<Platform::Window> _window;
  Platform::GlRenderDevice& _gl;
  Platform::Engine _engine;
  Platform::RenderSystem& _render;
  Platform::InputSystem* _input = nullptr;
  std::unique_ptr<Platform::SdlInputBackend> _inputBackend;
  std::optional<VibrationScope> _vibration;
  std::optional<DebugLinesScope> _debugLines;
  std::optional<FrameTimeOverlay> _overlay;
  std::optional<GlWindowedView> _view;
  std::unique_ptr<WindowedGame> _game;
  std::optional<AIStateView> _aiView;
  std::optional<SceneReloadPanel> _reloadPanel;
  RunSettings _run;
  const GameRunner* _runner = nullptr;
  std::ofstream _frameLog;
  int _frames = 0;
};

}  // namespace

std::optional<int> RunWindowed(const RunSettings& run, const WindowedOptions& options,
                               const GameRunner& runner) {
  Platform::WindowSettings settings;
  settings.width = run.width;
  settings.height = run.height;
  std::unique_ptr<Platform::Window> window = Platform::Window::Open(settings);
  if (!window) return std::nullopt;
  std::unique_ptr<Platform::GlRenderDevice> device = Platform::GlRenderDevice::Create(*window);
  if (!device) return std::nullopt;
  Platform::Log::Information("[Render] " + device->Describe());
  Platform::Window& win = *window;
  auto play = std::make_unique<WindowedPlay>(std::move(window), std::move(device), run, options);
  if (!play->Load(run, runner)) return 1;
  return Platform::RunMainLoop(win, std::move(play));
}

}  // namespace Play
