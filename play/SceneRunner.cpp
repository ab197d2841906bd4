/*
 * Plays a scene that names no game, using the shared component types alone. PlayHeadless builds a
 * session, runs it to the asked game time with progress lines, takes the figures, shuts the engine
 * down and then writes the summary. For a windowed run this runner keeps GameRunner's defaults:
 * the standard size and no part of its own.
 */
#include "play/SceneRunner.h"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "platform/scene/Time.h"
#include "play/GameRunner.h"
#include "play/HeadlessSession.h"
#include "play/SceneFrames.h"
#include "play/SummaryJson.h"

namespace Play {

namespace {

// A scene of the shared layers' components alone (the demo): nothing to score, so its figures are
// the frames and the objects.
class SceneSession : public HeadlessSession {
 public:
  // "demo" is loaded only when the options name no scene. The using lines below make the base's
  // protected members callable from PlainSceneRunner.
  explicit SceneSession(const SessionOptions& options) : HeadlessSession(options, "demo", nullptr) {}
  using HeadlessSession::RealSeconds;
  using HeadlessSession::RunFramesUntil;
  using HeadlessSession::ShutDown;
};

class PlainSceneRunner final : public GameRunner {
 public:
  // Equals the empty game name ReadSceneGame returns for a scene without a "game" field, so
  // FindRunner can match it like any other.
  std::string_view Name() const override { return ""; }
  GameInstaller Installer() const override { return nullptr; }

  int PlayHeadless(const RunSettings& run, const PlayOptions& options, std::FILE* out) const override {
    // Autoplay stays off whatever was asked for; the request only adds a remark to the opening
    // line.
    SceneSession session({.seed = run.seed,
                          .frameTime = run.frameTime,
                          .autoplay = false,
                          .assetsDir = run.assetsDir,
                          .scene = run.scene,
                          .beforeLoad = {}});
    // Leaves before anything is printed to `out` or a summary file is written.
    if (!session.IsLoaded()) {
      std::fprintf(stderr, "zentrovan: cannot load the scene '%s'; the problems are listed above\n",
                   run.scene.c_str());
      return 1;
    }
    std::fprintf(out, "zentrovan: playing the scene '%s' for %.1f s of game time headless, seed %u%s\n",
                 run.scene.c_str(), options.seconds, run.seed,
                 options.autoplay ? "; it names no game, so there is no player to add" : "");
    // Flushed here and after each progress line, so output sent to a file or pipe appears during a
    // long run.
    std::fflush(out);
    session.RunFramesUntil(options.seconds, options.progressEvery, [&] {
      std::fprintf(out, "[%7.1f s] objects %zu\n", Platform::Time::GameTime(),
                   CountObjects(session.GetEngine()));
      std::fflush(out);
    });
    // Read back rather than taken from the options, since a stop signal or a stalled clock can end
    // the run sooner. All three figures are taken before ShutDown, while the scenes still hold
    // their objects.
    const double seconds = Platform::Time::GameTime();
    const long long frames = static_cast<long long>(Platform::Time::FrameCount());
    const std::size_t objects = CountObjects(session.GetEngine());
    session.ShutDown();
    std::fprintf(out,
                 "zentrovan: played %.1f s of the scene '%s' (%lld frames) in %.2f s, seed %u: %zu objects\n",
                 seconds, run.scene.c_str(), frames, session.RealSeconds(), run.seed, objects);
    std::fflush(out);
    // Seconds are rounded to milliseconds, which drops the noise of summed frame times: 12.34567
    // becomes 12.346. The wall-clock time appears only in the printed line. The result of
    // FinishWithSummary is the exit code.
    return FinishWithSummary(options.summaryJson, {{"scene", run.scene},
                                                   {"seed", run.seed},
                                                   {"seconds", std::round(seconds * 1000.0) / 1000.0},
                                                   {"frames", frames},
                                                   {"objects", objects}});
  }
};

}  // namespace

// Made on the first call and kept until the program ends, so callers may hold on to its address in
// a list of runners.
const GameRunner& SceneRunner() {
  static const PlainSceneRunner runner;
  return runner;
}

}  // namespace Play
