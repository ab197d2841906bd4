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
#include "engine/debug/KitTrace.h"
#include "game/Game.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentCatalogue.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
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

int RunModes(const AppOptions& options, SaveFolderGuard& saves);

// The catalogue of every component type the game's files may name, from their field descriptions.
int PrintCatalogue(AppOptions::Catalogue form) {
  Platform::ComponentRegistry registry;
  Game::RegisterAll(registry);
  const Platform::Json catalogue = Platform::ComponentCatalogue::Build(registry);
  std::string text;
  switch (form) {
    case AppOptions::Catalogue::Json:
      text = catalogue.dump(2) + "\n";
      break;
    case AppOptions::Catalogue::Markdown:
      text = Platform::ComponentCatalogue::Markdown(catalogue);
      break;
    default:
      text = Platform::ComponentCatalogue::Text(catalogue);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int RunApp(const AppOptions& options) {
  if (options.listComponents != AppOptions::Catalogue::None) return PrintCatalogue(options.listComponents);
  // The assets check comes first; then the saves are guarded for every mode.
  if (!options.run.assetsDir.empty() && !std::filesystem::is_directory(options.run.assetsDir)) {
    std::fprintf(stderr, "zentrovan: the assets folder '%s' does not exist\n", options.run.assetsDir.c_str());
    return 2;
  }
  SaveFolderGuard saves;
  if (saves.InUse()) return ExitSaveFolderInUse;
  // The trace listens from before the scene loads, so the brains' first states are in it.
  std::optional<Korvane::Engine::KitTrace> trace;
  if (!options.trace.empty()) trace.emplace();
  int code = RunModes(options, saves);
  if (trace && !trace->Write(options.trace) && code == 0) code = 1;
  return saves.Finish(code);
}

namespace {

int RunModes(const AppOptions& options, SaveFolderGuard& saves) {
  RunSettings run = options.run;
  if (!options.seedGiven) {
    run.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  const bool playMode = options.play.seconds > 0.0 || options.play.autoplay;
  // Headless play hides the information messages: the game logs every hit of every ball.
  if (!options.verbose && playMode) Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);

  // The windowed game and screenshots too: a console full of hits helps no player.
  if (!options.verbose && (!options.headless || !options.screenshot.empty())) {
    Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  }

  PlayOptions play = options.play;
  if (play.seconds <= 0.0) play.seconds = FallbackDemoSeconds;
  if (!options.screenshot.empty()) {
    ScreenshotOptions shot{.file = options.screenshot};
    if (options.framesGiven) shot.frames = std::max(1, options.frames);
    return RunScreenshot(run, shot);
  }
  if (!options.headless) {
    // No display to show a window on: the game plays a headless autoplay demo instead, and says so.
    std::string why;
    // A scripted run that logs its frames opens its window on whatever driver SDL has.
    if (!options.window.frameLog.empty() || HasDisplay(why)) {
      WindowedOptions windowed = options.window;
      windowed.maxFrames = options.framesGiven ? options.frames : 0;
      if (std::optional<int> code = RunWindowed(run, windowed)) return *code;
      why = "no window with OpenGL 3.3 could be opened";
    }
    play.autoplay = true;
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
    return RunPlay(run, play, stdout);
  }
  if (playMode) return RunPlay(run, play, stdout);

  // A scene's frames, without a window.
  if (!options.sceneGiven) run.scene = "demo";
  Platform::Engine engine(Platform::EngineSettings{run.frameTime, run.seed});
  RegisterComponents(Platform::GetRegistry(engine));
  if (!run.assetsDir.empty()) Platform::GetAssets(engine).SetRoot(run.assetsDir);

  Platform::Scene* scene = Platform::SceneLoader::Load(engine, run.scene);
  if (scene == nullptr) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s' (from %s); the problems are listed above\n",
                 run.scene.c_str(), Platform::GetAssets(engine).GetRoot().string().c_str());
    return 1;
  }
  std::string sceneName = scene->GetName();
  int frames = 0;
  for (; frames < options.frames && !engine.IsQuitRequested(); ++frames) engine.RunFrame();
  std::size_t objects = CountObjects(engine);
  double gameTime = Platform::Time::GameTime();
  engine.Shutdown();
  std::printf("zentrovan: scene '%s', %d frames, %.3f s of game time, %zu objects, seed %u\n",
              sceneName.c_str(), frames, gameTime, objects, run.seed);
  return 0;
}

}  // namespace

}  // namespace Zentrovan
