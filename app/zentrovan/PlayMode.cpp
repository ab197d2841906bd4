/*
 * Plays a scene headless and reports on it in text and in an optional JSON summary. RunPlay hands
 * arena scenes to RunArenaPlay; for others it drives a PlaySession through start, progress and
 * final figures, then says whether the saves were written. The small helpers format the speed and
 * the list of balls for those lines.
 */
#include "app/zentrovan/PlayMode.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/zentrovan/ArenaPlay.h"
#include "app/zentrovan/SummaryJson.h"
#include "game/autoplay/PlaySession.h"
#include "platform/backends/Display.h"
#include "platform/device/DataFolder.h"
#include "tools/save/KVSaveLoadManager.h"

namespace Zentrovan {

namespace {

// Game seconds per real second: 60 in 0.5 s give 120. Returns 0 when no real time has passed,
// which avoids a division by zero.
double Rate(double gameSeconds, double realSeconds) {
  return realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}

// Separates the numbers with single spaces, so 1, 1, 2 becomes "1 1 2"; an empty list gives an
// empty string.
std::string BallList(const std::vector<std::int32_t>& balls) {
  std::string s;
  for (std::int32_t n : balls) {
    if (!s.empty()) s += ' ';
    s += std::to_string(n);
  }
  return s;
}

}  // namespace

bool HasDisplay(std::string& why) {
  return Platform::HasDisplay(why);
}

int RunPlay(const RunSettings& run, const PlayOptions& options, std::FILE* out) {
  // Comes before the PlaySession is built, so an arena run never creates one.
  if (IsArenaScene(run)) return RunArenaPlay(run, options, out);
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
  std::fflush(out);

  PlayStats last;
  play.RunUntil(options.seconds, options.progressEvery, [&](const PlayStats& s) {
    // The speed covers only the stretch since the previous line: from 10 game seconds at 0.1 s to
    // 20 at 0.2 s it is 10 / 0.1 = 100. The final report uses the totals instead.
    std::fprintf(
        out, "[%7.1f s] pictures completed %d, art level %d, currency %d, balls %zu, %.0f game s/real s\n",
        s.gameSeconds, s.picturesCompleted, s.artLevel, s.currency, s.balls.size(),
        Rate(s.gameSeconds - last.gameSeconds, s.realSeconds - last.realSeconds));
    std::fflush(out);
    // Without this each line would show the average since the start.
    last = s;
  });
  PlayStats s = play.Finish();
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
  // Earlier failures followed by a good save are still counted, but the text then says the last
  // one was written. None of this changes the code returned here; RunApp passes that code through
  // SaveFolderGuard::Finish.
  if (failures.failed == 0)
    std::fprintf(out, "  saves: every save written\n");
  else
    std::fprintf(out, "  saves: %ld failed (%s); %s\n", failures.failed, failures.kind.c_str(),
                 failures.lastFailed ? "the last one failed too, so this progress is NOT on disk"
                                     : "the last one was written");
  std::fflush(out);
  // The purchases use the same index order as the printed line: 0 add ball, 1 speed, 2 merge.
  return FinishWithSummary(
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

}  // namespace Zentrovan
