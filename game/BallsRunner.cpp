/*
 * Plays the ball game behind one Play::GameRunner, either headless or in a window. The headless
 * path builds a PlaySession, prints its figures while it runs, then reports the totals as text and
 * as a JSON summary. The windowed path hands out a BallsWindowed, which carries the quality level
 * to the view, the particles and the ball trails, first on construction and later from AfterFrame.
 * Outside code gets in through Runner(), since the rest sits in an unnamed namespace.
 */
#include "game/BallsRunner.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/AddBall.h"
#include "game/balls/Ball.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveFailureNotice.h"
#include "game/menu/SettingsPanel.h"
#include "game/settings/GamePreferences.h"
#include "game/settings/PreferencesStore.h"
#include "game/settings/QualityController.h"
#include "platform/device/DataFolder.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/scene/Engine.h"
#include "play/GameRunner.h"
#include "play/SummaryJson.h"
#include "tools/save/KVSaveLoadManager.h"

namespace Game {

namespace {

// No real time gives 0 instead of a division by zero; 30 game seconds in 0.25 real seconds give
// 120.
double Rate(double gameSeconds, double realSeconds) {
  return realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}

std::string BallList(const std::vector<std::int32_t>& balls) {
  std::string s;
  for (std::int32_t n : balls) {
    if (!s.empty()) s += ' ';
    s += std::to_string(n);
  }
  return s;
}

// Returns 1 when the scene cannot load, otherwise whatever FinishWithSummary returns. Failed saves
// are reported in the text but do not alter that result.
int PlayBalls(const Play::RunSettings& run, const Play::PlayOptions& options, std::FILE* out) {
  PlaySession play({.seed = run.seed,
                    .frameTime = run.frameTime,
                    .autoplay = options.autoplay,
                    .assetsDir = run.assetsDir,
                    .scene = run.scene,
                    .beforeLoad = {}});
  if (!play.IsLoaded()) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s'; the problems are listed above\n",
                 run.scene.c_str());
    return 1;
  }
  std::string data = Platform::DataFolder::PersistentDataPath();
  std::fprintf(out, "zentrovan: playing %.1f s of game time headless, seed %u, %s; saves in %s\n",
               options.seconds, run.seed, options.autoplay ? "autoplay" : "no player",
               data.empty() ? "(nowhere)" : data.c_str());
  PlayStats start = play.Stats();
  std::fprintf(out, "zentrovan: starting at art level %d, currency %d, balls %zu: %s\n", start.artLevel,
               start.currency, start.balls.size(), BallList(start.balls).c_str());
  // Flushed here and after each progress line so that a reader behind a pipe or file sees them
  // during the run, not when the buffer fills.
  std::fflush(out);

  // The previous report, so each rate covers only the stretch since then. Reports at 30 s (0.10 s
  // real) and 60 s (0.25 s real) make the second line show 30 / 0.15 = 200, not the overall 240.
  PlayStats last;
  play.RunUntil(options.seconds, options.progressEvery, [&](const PlayStats& s) {
    std::fprintf(
        out, "[%7.1f s] pictures completed %d, art level %d, currency %d, balls %zu, %.0f game s/real s\n",
        s.gameSeconds, s.picturesCompleted, s.artLevel, s.currency, s.balls.size(),
        Rate(s.gameSeconds - last.gameSeconds, s.realSeconds - last.realSeconds));
    std::fflush(out);
    last = s;
  });
  PlayStats s = play.Finish();
  // purchases is read by position: 0 is add ball, 1 speed, 2 merge. The JSON summary below uses
  // the same positions, so a change of order must reach both.
  std::fprintf(out,
               "zentrovan: played %.1f s of game time (%lld frames) in %.2f s, %.0f game s/real s, seed %u\n"
               "  pictures completed %d, art level %d, currency %d\n"
               "  balls %zu: %s\n"
               "  purchases: add ball %d, speed %d, merge %d; taps %d\n",
               s.gameSeconds, static_cast<long long>(s.frames), s.realSeconds,
               Rate(s.gameSeconds, s.realSeconds), run.seed, s.picturesCompleted, s.artLevel, s.currency,
               s.balls.size(), BallList(s.balls).c_str(), s.purchases[0], s.purchases[1], s.purchases[2],
               s.taps);
  // The figures above are the game's; say plainly whether the disk holds them.
  const auto& failures = Korvane::Tools::KVSaveLoadManager::GetSaveFailures();
  if (failures.failed == 0)
    std::fprintf(out, "  saves: every save written\n");
  else
    std::fprintf(out, "  saves: %ld failed (%s); %s\n", failures.failed, failures.kind.c_str(),
                 failures.lastFailed ? "the last one failed too, so this progress is NOT on disk"
                                     : "the last one was written");
  std::fflush(out);
  return Play::FinishWithSummary(
      options.summaryJson,
      {{"scene", run.scene},
       {"seed", run.seed},
       {"seconds", std::round(s.gameSeconds * 1000.0) / 1000.0},
       {"artLevel", s.artLevel},
       {"picturesCompleted", s.picturesCompleted},
       {"currency", s.currency},
       {"balls", s.balls},
       {"purchases", {{"addBall", s.purchases[0]}, {"speed", s.purchases[1]}, {"merge", s.purchases[2]}}},
       {"taps", s.taps}});
}

// The ball game in a window: the quality it draws at, the notice of failed saves, the debug adder.
class BallsWindowed final : public Play::WindowedGame {
 public:
  // The scene must be loaded by now: the panel and the adders are looked up once, here. A quality
  // named in the options wins over the stored preference.
  BallsWindowed(Platform::Engine& engine, Play::WindowedView& view, const Play::WindowedGameOptions& options)
      : _engine(engine),
        _view(view),
        _fixedQuality(QualityFromName(options.quality)),
        _settingsPanel(engine.FindFirstObjectOfType<SettingsPanel>()),
        _chosen(_fixedQuality.value_or(PreferencesStore::Of(engine).Get().quality)),
        _quality(_chosen, 1.0 / 60.0),
        _saveNotice(engine) {
    if (options.debugAids) {
      std::vector<AddBall*> adders;
      engine.FindObjectsOfType<AddBall>(adders);
      for (AddBall* adder : adders) adder->SetEnabled(true);
    }
    // AfterFrame applies a level only on a change, so without this call the starting one would not
    // reach the view until then.
    ApplyQuality();
  }

  void AfterFrame(double workSeconds, float pixelScale) override {
    // The player's choice in the settings panel, then what the measured frames ask for.
    if (_settingsPanel != nullptr && !_fixedQuality && _settingsPanel->Quality() != _chosen) {
      _chosen = _settingsPanel->Quality();
      _quality.SetChoice(_chosen);
      ApplyQuality();
    }
    // AddFrame also runs with a fixed quality, which only shuts out the panel's choice.
    if (_quality.AddFrame(workSeconds)) ApplyQuality();
    _saveNotice.Update(pixelScale);
  }

  // Find() searches the current engine, not _engine; with no current engine or no GameDataManager
  // in it, nothing is saved here.
  void BeforeQuit() override {
    // Every change is saved as it happens; a last save on the way out (the "on request" save) makes
    // sure a window closed mid-animation leaves the records as the player last saw them.
    if (GameDataManager* data = Find().data) data->SaveConfigurations();
  }

 private:
  void ApplyQuality() {
    const QualityLevel& level = QualityController::Level(_quality.CurrentLevel());
    _view.SetQuality(level.samples, level.renderScale);
    Platform::FeedbackSystem::Of(_engine).Limits().particleScale = level.particleScale;
    Ball::ShowTrails(level.trails);
    _view.SetOverlayLine(_quality.Describe());
  }

  Platform::Engine& _engine;
  Play::WindowedView& _view;
  std::optional<GraphicsQuality> _fixedQuality;
  // Not owned, and null when the scene has no panel; read after each frame, so it must outlive
  // this object.
  SettingsPanel* _settingsPanel;
  // Declared between _fixedQuality and _quality because members are initialised in declaration
  // order: it is computed from the first and passed to the second.
  GraphicsQuality _chosen;
  QualityController _quality;
  SaveFailureNotice _saveNotice;
};

class BallsRunner final : public Play::GameRunner {
 public:
  std::string_view Name() const override { return "balls"; }
  Play::GameInstaller Installer() const override { return &Install; }
  Play::ScreenSize DefaultSize() const override { return {.width = 720, .height = 1280}; }
  int PlayHeadless(const Play::RunSettings& run, const Play::PlayOptions& options,
                   std::FILE* out) const override {
    return PlayBalls(run, options, out);
  }
  std::unique_ptr<Play::WindowedGame> StartWindowed(Platform::Engine& engine, Play::WindowedView& view,
                                                    const Play::WindowedGameOptions& options) const override {
    return std::make_unique<BallsWindowed>(engine, view, options);
  }
};

}  // namespace

// Made on the first call and kept until the program ends, so callers may hold the reference.
const Play::GameRunner& Runner() {
  static const BallsRunner runner;
  return runner;
}

}  // namespace Game
