#include "app/zentrovan/ArenaPlay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/zentrovan/SummaryJson.h"
#include "game/arena/ArenaSession.h"
#include "platform/data/AssetLibrary.h"

namespace Zentrovan {

bool IsArenaScene(const RunSettings& run) {
  if (run.scene == "arena") return true;
  std::filesystem::path file = run.scene;
  if (file.extension() != ".json") {
    const std::filesystem::path root =
        run.assetsDir.empty() ? Platform::AssetLibrary::DefaultRoot() : run.assetsDir;
    file = root / "scenes" / (run.scene + ".json");
  }
  // A look at the text is enough: the scene loads (and reports its problems) later, once.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("\"ArenaReferee\"") != std::string::npos;
}

int RunArenaPlay(const RunSettings& run, const PlayOptions& options, std::FILE* out) {
  ArenaSession arena({.seed = run.seed,
                      .frameTime = run.frameTime,
                      .autoplay = options.autoplay,
                      .restartAfterResult = false,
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
  ArenaStats start = arena.Stats();
  std::fprintf(
      out, "zentrovan: playing the arena for %.1f s of game time headless, seed %u, %s; %d enemies\n",
      options.seconds, run.seed, options.autoplay ? "autoplay" : "the player stands still", start.enemies);
  std::fflush(out);

  arena.RunUntil(options.seconds, options.progressEvery, [&](const ArenaStats& s) {
    std::fprintf(out, "[%7.1f s] player health %d, enemies left %d of %d, shots %d, hits %d%s%s\n",
                 s.gameSeconds, s.playerHealth, s.enemiesLeft, s.enemies, s.shotsFired, s.hits,
                 s.result == "none" ? "" : ", ", s.result == "none" ? "" : s.result.c_str());
    std::fflush(out);
  });
  ArenaStats s = arena.Finish();
  const char* said = s.result == "won" ? "won" : s.result == "lost" ? "lost" : "no result yet";
  std::fprintf(out,
               "zentrovan: played %.1f s of the arena (%lld frames) in %.2f s, seed %u: %s\n"
               "  player health %d; enemies defeated %d of %d\n"
               "  shots fired %d, hits %d\n",
               s.gameSeconds, static_cast<long long>(s.frames), s.realSeconds, run.seed, said, s.playerHealth,
               s.enemiesDefeated, s.enemies, s.shotsFired, s.hits);
  std::fflush(out);

  return FinishWithSummary(options.summaryJson, {{"scene", run.scene},
                                                 {"seed", run.seed},
                                                 {"seconds", std::round(s.gameSeconds * 1000.0) / 1000.0},
                                                 {"result", s.result},
                                                 {"playerHealth", s.playerHealth},
                                                 {"enemies", s.enemies},
                                                 {"enemiesDefeated", s.enemiesDefeated},
                                                 {"shotsFired", s.shotsFired},
                                                 {"hits", s.hits}});
}

}  // namespace Zentrovan
