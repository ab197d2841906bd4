/*
 * Plays one arena session headless and reports it as text, then hands the closing figures on for
 * the JSON summary. PlayArena keeps a fixed order: check the load, run one frame, print the start
 * line, run to the time limit, finish, and print the totals. The runner class holds no state; it
 * supplies the name, installer and screen size, and passes headless play on to PlayArena.
 */
#include "arena/ArenaRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "arena/ArenaComponents.h"
#include "arena/ArenaSession.h"
#include "play/GameRunner.h"
#include "play/SummaryJson.h"

namespace Arena {

namespace {

// Returns 1 when the scene did not load; otherwise the value comes from FinishWithSummary. Reports
// go to `out`, the load failure to stderr.
int PlayArena(const Play::RunSettings& run, const Play::PlayOptions& options, std::FILE* out) {
  ArenaSession arena({.seed = run.seed,
                      .frameTime = run.frameTime,
                      .autoplay = options.autoplay,
                      .assetsDir = run.assetsDir,
                      .scene = run.scene,
                      .beforeLoad = {}});
  if (!arena.IsLoaded()) {
    std::fprintf(stderr, "zentrovan: cannot load the arena '%s'; the problems are listed above\n",
                 run.scene.c_str());
    return 1;
  }
  // The first frame spawns the round, so the start line can count its enemies.
  arena.RunFrame();
  // A snapshot by value. The frame just run counts towards options.seconds, because RunUntil
  // measures from the session's beginning and not from this call.
  ArenaStats start = arena.Stats();
  std::fprintf(
      out,
      "zentrovan: playing the arena for %.1f s of game time headless, seed %u, %s; %d waves, %d enemies "
      "in the first\n",
      options.seconds, run.seed, options.autoplay ? "autoplay" : "the player stands still", start.waves,
      start.enemies);
  // A stream to a pipe or file is usually buffered in full, so without a flush a long run would
  // show nothing until its end.
  std::fflush(out);

  arena.RunUntil(options.seconds, options.progressEvery, [&](const ArenaStats& s) {
    // The last two strings are both empty while the result is "none", so the line ends after the
    // hits; a won round adds ", won".
    std::fprintf(
        out, "[%7.1f s] player health %d, wave %d of %d, enemies left %d, score %d, shots %d, hits %d%s%s\n",
        s.gameSeconds, s.playerHealth, s.wave, s.waves, s.enemiesLeft, s.score, s.shotsFired, s.hits,
        s.result == "none" ? "" : ", ", s.result == "none" ? "" : s.result.c_str());
    std::fflush(out);
  });
  // Finish shuts the engine down, so everything below reads this copy and not the session.
  ArenaStats s = arena.Finish();
  // Any result other than "won" or "lost" is worded as "no result yet"; the summary keeps the raw
  // "none".
  const char* said = s.result == "won" ? "won" : s.result == "lost" ? "lost" : "no result yet";
  std::fprintf(out,
               "zentrovan: played %.1f s of the arena (%lld frames) in %.2f s, seed %u: %s\n"
               "  waves reached %d of %d; score %d (best %d)\n"
               "  player health %d; enemies defeated %d of %d\n"
               "  shots fired %d, hits %d\n",
               s.gameSeconds, static_cast<long long>(s.frames), s.realSeconds, run.seed, said, s.wave,
               s.waves, s.score, s.bestScore, s.playerHealth, s.enemiesDefeated, s.enemies, s.shotsFired,
               s.hits);
  std::fflush(out);

  // Seconds are rounded to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
  // Wall-clock time differs from run to run and appears only in the text above.
  return Play::FinishWithSummary(options.summaryJson,
                                 {{"scene", run.scene},
                                  {"seed", run.seed},
                                  {"seconds", std::round(s.gameSeconds * 1000.0) / 1000.0},
                                  {"result", s.result},
                                  {"wave", s.wave},
                                  {"waves", s.waves},
                                  {"score", s.score},
                                  {"bestScore", s.bestScore},
                                  {"playerHealth", s.playerHealth},
                                  {"enemies", s.enemies},
                                  {"enemiesDefeated", s.enemiesDefeated},
                                  {"shotsFired", s.shotsFired},
                                  {"hits", s.hits}});
}

class ArenaRunner final : public Play::GameRunner {
 public:
  std::string_view Name() const override { return "arena"; }
  // The same function that ArenaSession passes to HeadlessSession.
  Play::GameInstaller Installer() const override { return &Install; }
  // A side view: it opens wide.
  Play::ScreenSize DefaultSize() const override { return {.width = 1280, .height = 720}; }
  int PlayHeadless(const Play::RunSettings& run, const Play::PlayOptions& options,
                   std::FILE* out) const override {
    return PlayArena(run, options, out);
  }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const Play::GameRunner& Runner() {
  static const ArenaRunner runner;
  return runner;
}

}  // namespace Arena
