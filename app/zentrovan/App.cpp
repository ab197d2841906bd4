#include "app/zentrovan/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/zentrovan/PlayMode.h"
#include "app/zentrovan/SaveFolderGuard.h"
#include "app/zentrovan/ScreenshotRun.h"
#include "app/zentrovan/WindowedRun.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Zentrovan {

namespace {

// Every layer's component types, so data files may name them.
void RegisterComponents(Platform::ComponentRegistry& registry) {
  Platform::RegisterPlatformComponents(registry);
}

std::size_t CountObjects(Platform::Engine& engine) {
  std::size_t n = engine.GetPersistentScene().GetObjectCount();
  for (std::size_t i = 0; i < engine.GetSceneCount(); ++i) n += engine.GetSceneAt(i).GetObjectCount();
  return n;
}

PlayOptions ToPlayOptions(const AppOptions& options, std::uint32_t seed) {
  PlayOptions play;
  play.seconds = options.seconds > 0.0 ? options.seconds : FallbackDemoSeconds;
  play.seed = seed;
  play.autoplay = options.autoplay;
  play.progressEvery = options.progressEvery;
  play.frameTime = options.frameTime;
  play.assetsDir = options.assetsDir;
  if (options.sceneGiven) play.scene = options.scene;
  return play;
}

int RunModes(const AppOptions& options, SaveFolderGuard& saves);

}  // namespace

int RunApp(const AppOptions& options) {
  // The assets check and the log levels come first; then the saves are guarded for every mode.
  if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir)) {
    std::fprintf(stderr, "zentrovan: the assets folder '%s' does not exist\n", options.assetsDir.c_str());
    return 2;
  }
  SaveFolderGuard saves;
  if (saves.InUse()) return ExitSaveFolderInUse;
  return saves.Finish(RunModes(options, saves));
}

namespace {

int RunModes(const AppOptions& options, SaveFolderGuard& saves) {
  std::uint32_t seed = options.seed;
  if (!options.seedGiven) {
    seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  // Headless play hides the information messages: the game logs every hit of every ball.
  if (!options.verbose && (options.seconds > 0.0 || options.autoplay)) {
    Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  }

  // The windowed game and screenshots too: a console full of hits helps no player.
  if (!options.verbose && (!options.headless || !options.screenshot.empty())) {
    Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  }

  if (!options.screenshot.empty()) {
    ScreenshotOptions shot;
    shot.file = options.screenshot;
    shot.frames = options.framesGiven ? std::max(1, options.frames) : shot.frames;
    shot.scene = options.sceneGiven ? options.scene : shot.scene;
    shot.assetsDir = options.assetsDir;
    shot.seed = seed;
    shot.width = options.width;
    shot.height = options.height;
    shot.frameTime = options.frameTime;
    return RunScreenshot(shot);
  }
  if (!options.headless) {
    // No display to show a window on: the game plays a headless autoplay demo instead, and says so.
    std::string why;
    if (HasDisplay(why)) {
      WindowedOptions windowed;
      windowed.scene = options.sceneGiven ? options.scene : windowed.scene;
      windowed.assetsDir = options.assetsDir;
      windowed.seed = seed;
      windowed.width = options.width;
      windowed.height = options.height;
      windowed.showFrameTimes = options.showFrameTimes;
      windowed.debugAids = options.debugAids;
      windowed.maxFrames = options.framesGiven ? options.frames : 0;
      if (std::optional<int> code = RunWindowed(windowed)) return *code;
      why = "no window with OpenGL 3.3 could be opened";
    }
    AppOptions demo = options;
    demo.autoplay = true;
    PlayOptions play = ToPlayOptions(demo, seed);
    // The demo buys with an autoplayer: it plays on a copy, never spending the player's own saves.
    saves.Release();
    TemporaryDataCopy copy;
    if (copy.Path().empty()) {
      std::fprintf(stderr, "zentrovan: no display available (%s), and no temporary folder for a demo\n",
                   why.c_str());
      return 1;
    }
    std::printf(
        "zentrovan: no display available (%s); playing a headless autoplay demo of %.0f game seconds "
        "on a copy of the saves (yours are not changed)\n",
        why.c_str(), play.seconds);
    if (!options.verbose) Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
    return RunPlay(play, stdout);
  }
  if (options.seconds > 0.0 || options.autoplay) return RunPlay(ToPlayOptions(options, seed), stdout);

  Platform::Engine engine(Platform::EngineSettings{options.frameTime, seed});
  RegisterComponents(engine.GetRegistry());
  if (!options.assetsDir.empty()) engine.GetAssets().SetRoot(options.assetsDir);

  Platform::Scene* scene = engine.LoadScene(options.scene);
  if (scene == nullptr) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s' (from %s); the problems are listed above\n",
                 options.scene.c_str(), engine.GetAssets().GetRoot().string().c_str());
    return 1;
  }
  std::string sceneName = scene->GetName();
  int frames = 0;
  for (; frames < options.frames && !engine.IsQuitRequested(); ++frames) engine.RunFrame();
  std::size_t objects = CountObjects(engine);
  double gameTime = Platform::Time::GameTime();
  engine.Shutdown();
  std::printf("zentrovan: scene '%s', %d frames, %.3f s of game time, %zu objects, seed %u\n",
              sceneName.c_str(), frames, gameTime, objects, seed);
  return 0;
}

}  // namespace

}  // namespace Zentrovan
