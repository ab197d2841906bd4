/*
 * Sets up a ball game inside an engine and looks up its parts once it runs. Load does the setup in
 * a fixed order: component types, asset roots, the amount formatter and the scene count all go in
 * before the scene is read. Find and CountLiveBlocks search by type at the moment of the call and
 * keep nothing, so their results describe that moment only. Find works on the current engine,
 * while Load and CountLiveBlocks use the one they are given.
 */
#include "game/Game.h"

#include "engine/EngineComponents.h"
#include "engine/game/GameManager.h"
#include "engine/input/InputManager.h"
#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/detail/NumberText.h"
#include "game/menu/InGameMenu.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/LevelManager.h"
#include "game/pixels/PixelBlock.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "tools/ToolsComponents.h"

namespace Game {

// Goes from the lowest layer up to the game's own types. The last call also installs the game data
// access, so this does more than fill the registry.
void RegisterAll(Platform::ComponentRegistry& registry) {
  Platform::RegisterPlatformComponents(registry);
  Korvane::Tools::RegisterToolsComponents(registry);
  Korvane::Engine::RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
}

void ConfigureLayers() {
  Platform::Layers::ApplySettingsFile(Platform::AssetLibrary::DefaultRoot() / "layers" / "ballgame.json",
                                      "layers/ballgame.json");
}

namespace {
int CountSceneFiles(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  int count = 0;
  // With the error code passed in, a missing scenes folder gives an empty range and a count of 0
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "scenes", ec)) {
    // Subfolders are not searched and the extension must match exactly: main.json counts,
    // main.JSON does not.
    if (entry.is_regular_file() && entry.path().extension() == ".json") ++count;
  }
  return count;
}
}  // namespace

Platform::Scene* Load(Platform::Engine& engine, const std::filesystem::path& assetsDir,
                      std::string_view sceneName) {
  RegisterAll(Platform::GetRegistry(engine));
  Platform::GetAssets(engine).SetRoot(assetsDir);
  Platform::Resources::SetAssetsRoot(assetsDir);
  Platform::FeedbackSystem::Of(engine).SetAmountFormatter(&GameDetail::AmountText);
  Korvane::Engine::GameManager::SetBuildSceneCount(CountSceneFiles(assetsDir));
  Platform::Scene* scene = Platform::SceneLoader::Load(engine, sceneName, Platform::SceneLoadMode::Single);
  // A failed load leaves the registrations and asset roots set above in place; the caller gets the
  // null pointer.
  if (scene == nullptr)
    Platform::Log::Error("[Game] Scene '" + std::string(sceneName) + "' could not be loaded");
  return scene;
}

Handles Find() {
  Handles h;
  Platform::Engine* engine = Platform::Engine::Current();
  // Without a current engine every handle stays null, so callers test each one before use.
  if (engine == nullptr) return h;
  h.gameManager = engine->FindFirstObjectOfType<Korvane::Engine::GameManager>();
  h.data = engine->FindFirstObjectOfType<GameDataManager>();
  h.balls = engine->FindFirstObjectOfType<BallsManager>();
  h.level = engine->FindFirstObjectOfType<LevelManager>();
  h.upgrades = engine->FindFirstObjectOfType<UpgradeManager>();
  h.generator = engine->FindFirstObjectOfType<ImageBlocksGenerator>();
  h.menu = engine->FindFirstObjectOfType<InGameMenu>();
  h.audio = engine->FindFirstObjectOfType<AudioManager>();
  h.input = engine->FindFirstObjectOfType<Korvane::Engine::InputManager>();
  return h;
}

int CountLiveBlocks(Platform::Engine& engine) {
  std::vector<PixelBlock*> blocks;
  engine.FindObjectsOfType<PixelBlock>(blocks);
  return static_cast<int>(blocks.size());
}

}  // namespace Game
