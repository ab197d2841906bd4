/*
 * Assembles an engine for play and puts a scene on it. AddPlaySubsystems comes first, because
 * LoadScene gives the sound list only to an audio subsystem that is already attached. LoadScene
 * registers the component types, sets one assets root for the library and the resources, and then
 * loads. A reload calls LoadScene again on the same engine, so the registration and the game's
 * install hook run again as well.
 */
#include "play/PlayEngine.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/EngineComponents.h"
#include "engine/game/GameManager.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/SoundList.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "tools/ToolsComponents.h"

namespace Play {

namespace {
int CountSceneFiles(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  int count = 0;
  // With the error code, a folder that cannot be opened gives an empty range and a count of 0
  // instead of an exception. Subfolders are not searched.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "scenes", ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") ++count;
  }
  return count;
}
}  // namespace

void RegisterSharedComponents(Platform::ComponentRegistry& registry) {
  Platform::RegisterPlatformComponents(registry);
  Korvane::Tools::RegisterToolsComponents(registry);
  Korvane::Engine::RegisterEngineComponents(registry);
  // Chosen before the scene loads (the runner registers the game's types); nothing left to apply.
  registry.RegisterSceneSetting("game", [](const std::string&, Platform::AssetLibrary&) {});
}

void AddPlaySubsystems(Platform::Engine& engine, Platform::AudioDeviceOpener audio) {
  // The input system first, so the user interface takes its pointer events from it.
  Platform::InputSystem::Of(engine);
  // Added only when absent, so a subsystem the caller attached earlier stays. For audio this means
  // the `audio` opener is then left unused.
  if (engine.GetSubsystem<Platform::UiSystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  if (engine.GetSubsystem<Platform::AudioSubsystem>() == nullptr)
    engine.AddSubsystem(std::make_unique<Platform::AudioSubsystem>(std::move(audio)));
}

Platform::Scene* LoadScene(Platform::Engine& engine, const std::filesystem::path& assetsDir,
                           std::string_view scene, GameInstaller install) {
  // An empty assetsDir keeps the root the library already has. The path is copied, so it stays
  // valid while SetRoot changes the library.
  const std::filesystem::path root = assetsDir.empty() ? Platform::GetAssets(engine).GetRoot() : assetsDir;
  RegisterSharedComponents(Platform::GetRegistry(engine));
  // The game's types must be registered before the load, which builds the scene's components from
  // the registry. Null is a scene on the shared layers alone.
  if (install != nullptr) install(engine);
  Platform::GetAssets(engine).SetRoot(root);
  Platform::Resources::SetAssetsRoot(root);
  Korvane::Engine::GameManager::SetBuildSceneCount(CountSceneFiles(root));
  Platform::Scene* loaded = Platform::SceneLoader::Load(engine, scene, Platform::SceneLoadMode::Single);
  // A failure undoes none of the steps above: the new root, the registered types and the scene
  // count stay set.
  if (loaded == nullptr) {
    Platform::Log::Error("[Play] Scene '" + std::string(scene) + "' could not be loaded");
    return nullptr;
  }
  // Feedback sets play the listed sounds by name, with each sound's spacing.
  if (auto* audio = engine.GetSubsystem<Platform::AudioSubsystem>()) {
    // A missing list costs a warning, not the load; the scene is still returned.
    auto sounds = Platform::GetAssets(engine).Get<Platform::SoundList>("sounds");
    if (!sounds) Platform::Log::Warning("[Audio] No sound list (data/sounds.json): the game plays silent");
    audio->UseSoundList(sounds);
  }
  return loaded;
}

}  // namespace Play
