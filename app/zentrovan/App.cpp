#include "app/zentrovan/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/zentrovan/Runners.h"
#include "app/zentrovan/SaveFolderGuard.h"
#include "arena/ArenaComponents.h"
#include "engine/debug/KitTrace.h"
#include "game/Game.h"
#include "platform/backends/Display.h"
#include "platform/data/ComponentCatalogue.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "play/GameRunner.h"
#include "play/SceneFrames.h"
#include "play/SceneGame.h"
#include "play/SceneRunner.h"
#include "play/StopSignals.h"
#include "play/window/ScreenshotRun.h"
#include "play/window/WindowedRun.h"

namespace Zentrovan {

namespace {

// The runner of the game the scene names (the shared layers' own for a scene naming none); nullptr,
// with the reason on stderr, when the field is wrong or names a game this executable lacks.
const Play::GameRunner* RunnerFor(const Play::RunSettings& run) {
  const Play::SceneGame named = Play::ReadSceneGame(run.assetsDir, run.scene);
  if (!named.error.empty()) {
    std::fprintf(stderr, "zentrovan: %s\n", named.error.c_str());
    return nullptr;
  }
  if (named.game.empty()) return &Play::SceneRunner();
  if (const Play::GameRunner* runner = Play::FindRunner(Runners(), named.game)) return runner;
  std::string known;
  for (const Play::GameRunner* runner : Runners())
    known += (known.empty() ? "" : ", ") + std::string(runner->Name());
  std::fprintf(stderr,
               "zentrovan: the scene '%s' names the game '%s', which is not one of this game's (%s)\n",
               run.scene.c_str(), named.game.c_str(), known.c_str());
  return nullptr;
}

int RunModes(const AppOptions& options, SaveFolderGuard& saves);

// The catalogue of every component type the games' files may name, from their field descriptions.
int PrintCatalogue(AppOptions::Catalogue form) {
  Platform::ComponentRegistry registry;
  Game::RegisterAll(registry);
  Arena::RegisterArenaComponents(registry);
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
  code = saves.Finish(code);
  // A run a signal stopped has saved and summed up; its code says what stopped it.
  if (const int signal = Play::StopSignals::Received()) return 128 + signal;
  return code;
}

namespace {

int RunModes(const AppOptions& options, SaveFolderGuard& saves) {
  Play::RunSettings run = options.run;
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

  // A headless run without play plays the small demo scene unless another is named.
  if (options.headless && !playMode && options.screenshot.empty() && !options.sceneGiven) run.scene = "demo";
  const Play::GameRunner* runner = RunnerFor(run);
  if (runner == nullptr) return 1;
  // Headless runs stop cleanly on SIGINT, SIGTERM or SIGHUP (the window has its own close).
  if (options.headless && options.screenshot.empty()) Play::StopSignals::Catch();
  const Play::ScreenSize size = runner->DefaultSize();
  if (run.width == 0) run.width = size.width;
  if (run.height == 0) run.height = size.height;

  Play::PlayOptions play = options.play;
  if (play.seconds <= 0.0) play.seconds = FallbackDemoSeconds;
  if (!options.screenshot.empty()) {
    Play::ScreenshotOptions shot{.file = options.screenshot};
    if (options.framesGiven) shot.frames = std::max(1, options.frames);
    return Play::RunScreenshot(run, shot, runner->Installer());
  }
  if (!options.headless) {
    // No display to show a window on: the game plays a headless autoplay demo instead, and says so.
    std::string why;
    // A scripted run that logs its frames opens its window on whatever driver SDL has.
    if (!options.window.frameLog.empty() || Platform::HasDisplay(why)) {
      Play::WindowedOptions windowed = options.window;
      windowed.maxFrames = options.framesGiven ? options.frames : 0;
      if (std::optional<int> code = Play::RunWindowed(run, windowed, *runner)) return *code;
      why = "no window with OpenGL 3.3 could be opened";
    }
    play.autoplay = true;
    Play::StopSignals::Catch();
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
    return runner->PlayHeadless(run, play, stdout);
  }
  if (playMode) return runner->PlayHeadless(run, play, stdout);
  // A scene's frames, without a window.
  return Play::RunSceneFrames(run, options.frames, runner->Installer(), stdout);
}

}  // namespace

}  // namespace Zentrovan
