#include "play/window/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/GlRenderDevice.h"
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
#include "platform/window/FramePacer.h"
#include "play/PlayEngine.h"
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

}  // namespace

std::optional<int> RunWindowed(const RunSettings& run, const WindowedOptions& options,
                               const GameRunner& runner) {
  Platform::WindowSettings settings;
  settings.width = run.width;
  settings.height = run.height;
  // The run owns its window: it outlives the engine, whose GL device draws into it, and the loop
  // below is the one place that reads its events.
  std::unique_ptr<Platform::Window> window = Platform::Window::Open(settings);
  if (!window) return std::nullopt;
  std::unique_ptr<Platform::GlRenderDevice> device = Platform::GlRenderDevice::Create(*window);
  if (!device) return std::nullopt;
  Platform::Window& win = *window;
  Platform::GlRenderDevice& gl = *device;  // owned by the render subsystem below, which the run outlives
  Platform::Log::Information("[Render] " + device->Describe());

  Platform::Engine engine(Platform::EngineSettings{1.0f / DefaultFrameRate, run.seed});
  auto& render = engine.AddSubsystem(std::make_unique<Platform::RenderSystem>(std::move(device)));
  AddPlaySubsystems(engine, Platform::OpenSdlAudio);
  Platform::InputSystem& input = Platform::InputSystem::Of(engine);
  Platform::SdlInputBackend inputBackend(input);
  inputBackend.Connect(win);  // mouse, touch, keys and game controllers
  VibrationScope vibration;

  if (LoadScene(engine, run.assetsDir, run.scene, runner.Installer()) == nullptr) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s'; the problems are listed above\n",
                 run.scene.c_str());
    return 1;
  }
  DebugLinesScope debugLines(options.debugAids);
  FrameTimeOverlay overlay(engine);
  overlay.SetVisible(options.showFrameTimes);
  GlWindowedView view(gl, overlay);
  std::unique_ptr<WindowedGame> game =
      runner.StartWindowed(engine, view, {.debugAids = options.debugAids, .quality = options.quality});
  std::ofstream frameLog;
  if (!options.frameLog.empty()) frameLog.open(options.frameLog);
  std::printf("zentrovan: playing in a %dx%d window (F3: frame times, F12: screenshot)\n", win.Width(),
              win.Height());
  std::fflush(stdout);

  Platform::FramePacer pacer(PacedRate());
  pacer.WaitForNextFrame();  // starts the pacer's clock: the first frame lasts one period
  double frameSeconds = 1.0 / pacer.TargetFrameRate();
  int frames = 0;
  while (!win.CloseRequested() && !engine.IsQuitRequested()) {
    win.PumpEvents();
    if (win.CloseRequested()) break;
    const auto start = Clock::now();
    engine.RunFrame(static_cast<float>(std::min(frameSeconds, LongestFrame)));
    const double work = std::chrono::duration<double>(Clock::now() - start).count();

    if (frameLog.is_open()) frameLog << work * 1e3 << '\n';
    if (game) game->AfterFrame(work, win.PixelScale());
    if (input.WasKeyPressedThisFrame(Platform::Key::F3)) overlay.Toggle();
    if (input.WasKeyPressedThisFrame(Platform::Key::F12)) SaveNumberedScreenshot(render);
    FrameTimes times;
    times.frameSeconds = frameSeconds;
    times.renderSeconds = render.LastFrameSeconds();
    times.updateSeconds = std::max(0.0, work - times.renderSeconds);
    times.drawCalls = render.Stats().drawCalls;
    times.meshInstances = render.Stats().meshInstances;
    overlay.AddFrame(times, win.PixelScale());

    if (++frames == options.maxFrames) break;
    if (PacedRate() != pacer.TargetFrameRate()) pacer.SetTargetFrameRate(PacedRate());
    frameSeconds = pacer.WaitForNextFrame();
  }
  if (!options.screenshotAtExit.empty() && !render.SaveScreenshot(options.screenshotAtExit.string())) {
    std::fprintf(stderr, "zentrovan: the screenshot '%s' could not be written\n",
                 options.screenshotAtExit.string().c_str());
  }
  if (game) game->BeforeQuit();
  engine.Shutdown();
  std::printf("zentrovan: window closed after %d frames\n", frames);
  return 0;
}

}  // namespace Play
