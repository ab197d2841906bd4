/*
 * Plays a scene without a visible window and saves its last frame. The offscreen window and its GL
 * device come first, then the engine, the play subsystems and the scene; after the frames have
 * run, the picture is written while the engine is still up. Each failure prints its reason and
 * returns a nonzero code.
 */
#include "play/window/ScreenshotRun.h"

#include <cstdio>
#include <memory>

#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/Window.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "play/PlayEngine.h"

namespace Play {

int RunScreenshot(const RunSettings& run, const ScreenshotOptions& options, GameInstaller install) {
  Platform::WindowSettings settings;
  settings.mode = Platform::WindowMode::Offscreen;
  settings.width = run.width;
  settings.height = run.height;
  settings.highDpi = false;
  std::unique_ptr<Platform::Window> window = Platform::Window::Open(settings);
  std::unique_ptr<Platform::GlRenderDevice> device;
  // Without a window the device stays null, so the one check below covers both failures.
  if (window) device = Platform::GlRenderDevice::Create(*window, {.samples = options.samples});
  if (!device) {
    std::fprintf(stderr, "zentrovan: no OpenGL 3.3 context for offscreen rendering here; no screenshot\n");
    return NoOpenGlExitCode;
  }

  Platform::Engine engine(Platform::EngineSettings{run.frameTime, run.seed});
  // The device now belongs to the engine's subsystem; the window, declared earlier, is destroyed
  // after the engine.
  auto& render = engine.AddSubsystem(std::make_unique<Platform::RenderSystem>(std::move(device)));
  AddPlaySubsystems(engine);
  if (LoadScene(engine, run.assetsDir, run.scene, install) == nullptr) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s'; the problems are listed above\n",
                 run.scene.c_str());
    return 1;
  }
  engine.RunFrames(options.frames);
  const bool written = render.SaveScreenshot(options.file.string());
  // Read before Shutdown, while the render system is still in use.
  const int drawCalls = render.Stats().drawCalls;
  engine.Shutdown();
  if (!written) {
    std::fprintf(stderr, "zentrovan: the screenshot '%s' could not be written\n",
                 options.file.string().c_str());
    return 1;
  }
  std::printf("zentrovan: wrote %s (%dx%d, frame %d, %d draw calls)\n", options.file.string().c_str(),
              run.width, run.height, options.frames, drawCalls);
  return 0;
}

}  // namespace Play
