/*
 * Plays a scene for a set number of frames without a window and prints one line of figures. The
 * engine lives only inside RunSceneFrames, and the figures are taken after the last frame but
 * before the shutdown.
 */
#include "play/SceneFrames.h"

#include <cstddef>
#include <string>

#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "play/StopSignals.h"

namespace Play {

std::size_t CountObjects(const Platform::Engine& engine) {
  std::size_t n = engine.GetPersistentScene().GetObjectCount();
  for (std::size_t i = 0; i < engine.GetSceneCount(); ++i) n += engine.GetSceneAt(i).GetObjectCount();
  return n;
}

int RunSceneFrames(const RunSettings& run, int frames, GameInstaller install, std::FILE* out) {
  Platform::Engine engine(Platform::EngineSettings{run.frameTime, run.seed});
  // Silent, and no device: the scene's sounds and presses go through the systems a window would use.
  AddPlaySubsystems(engine);
  Platform::Scene* scene = LoadScene(engine, run.assetsDir, run.scene, install);
  if (scene == nullptr) {
    std::fprintf(stderr, "zentrovan: cannot load the scene '%s' (from %s); the problems are listed above\n",
                 run.scene.c_str(), Platform::GetAssets(engine).GetRoot().string().c_str());
    return 1;
  }
  // Copied now, so the closing line needs no scene pointer after the frames and the shutdown.
  const std::string sceneName = scene->GetName();
  int ran = 0;
  // Each condition is tested before a frame, so 0 frames runs none, and `ran` counts finished
  // frames: with 600 asked for and a quit requested in the 100th, it ends at 100. Stopping early
  // still returns 0.
  for (; ran < frames && !engine.IsQuitRequested() && StopSignals::Received() == 0; ++ran) engine.RunFrame();
  const std::size_t objects = CountObjects(engine);
  const double gameTime = Platform::Time::GameTime();
  engine.Shutdown();
  std::fprintf(out, "zentrovan: scene '%s', %d frames, %.3f s of game time, %zu objects, seed %u\n",
               sceneName.c_str(), ran, gameTime, objects, run.seed);
  std::fflush(out);
  return 0;
}

}  // namespace Play
