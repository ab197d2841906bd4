/*
 * Puts the ball game's component types and settings into an engine and finds the running game's
 * parts again. Load hands Install to Play::LoadScene as a function instead of calling it, so the
 * types can be registered before the scene names them. Find and CountLiveBlocks search the engine
 * on each call and keep nothing between calls.
 */
#include "game/Game.h"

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
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"
#include "play/PlayEngine.h"

namespace Game {

// Fills a registry alone; unlike Install it needs no engine and sets no amount formatter.
void RegisterAll(Platform::ComponentRegistry& registry) {
  Play::RegisterSharedComponents(registry);
  RegisterGameComponents(registry);
}

void Install(Platform::Engine& engine) {
  RegisterGameComponents(Platform::GetRegistry(engine));
  Platform::FeedbackSystem::Of(engine).SetAmountFormatter(&GameDetail::AmountText);
}

void ConfigureLayers() {
  Platform::Layers::ApplySettingsFile(Platform::AssetLibrary::DefaultRoot() / "layers" / "ballgame.json",
                                      "layers/ballgame.json");
}

Platform::Scene* Load(Platform::Engine& engine, const std::filesystem::path& assetsDir,
                      std::string_view sceneName) {
  return Play::LoadScene(engine, assetsDir, sceneName, &Install);
}

// Everything stays null when no engine is current. The pointers are looked up afresh on each call
// and not owned, so call again after a scene change rather than keep them.
Handles Find() {
  Handles h;
  Platform::Engine* engine = Platform::Engine::Current();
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

// Applies no filter of its own: the count is just what FindObjectsOfType returns, so its rules
// decide which blocks are live.
int CountLiveBlocks(Platform::Engine& engine) {
  std::vector<PixelBlock*> blocks;
  engine.FindObjectsOfType<PixelBlock>(blocks);
  return static_cast<int>(blocks.size());
}

}  // namespace Game
