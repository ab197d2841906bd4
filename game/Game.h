#pragma once
// Game: builds a running ball game from the main scene, for the app, the play mode and tests.
//
//   Platform::Engine engine({1.0f / 60.0f, 1234});   // fixed frame time, seeded random
//   Platform::Scene* scene = Game::Load(engine, ZV_ASSETS_DIR);
//   engine.RunFrames(600);
//   Game::Handles game = Game::Find();
//   game.balls->GetBalls(); game.data->PlayerData.currency; game.menu->AddBall();

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Platform {
class Engine;
class Scene;
class ComponentRegistry;
}  // namespace Platform
namespace Korvane::Engine {
class GameManager;
class InputManager;
}  // namespace Korvane::Engine
class GameDataManager;
class BallsManager;
class LevelManager;
class UpgradeManager;
class ImageBlocksGenerator;
class InGameMenu;
class AudioManager;

namespace Game {

/// Physics layers of the game, as its layer settings file (assets/layers/ballgame.json, named by
/// the main scene) names them; balls meet walls and blocks, never one another.
inline constexpr int BlocksLayer = 8;
inline constexpr int BallsLayer = 9;
inline constexpr int WallsLayer = 10;

/// Registers the component types of every layer the ball game uses (platform, tools, engine, play,
/// game).
void RegisterAll(Platform::ComponentRegistry& registry);
/// What the ball game adds to a new engine before its scene loads: its component types and the
/// short form of amounts in floating texts.
void Install(Platform::Engine& engine);
/// Applies the game's layer settings file, for worlds built in code rather than from the main scene.
/// The file is read from the default assets folder (AssetLibrary::DefaultRoot).
void ConfigureLayers();
/// Installs the ball game, points the engine's assets and resources at assetsDir and loads the scene
/// (by name, "main" by default; it brings its layer settings) as the only scene (Play::LoadScene). Returns
/// it, or nullptr when it cannot load (problems logged). The game starts with the next frame.
Platform::Scene* Load(Platform::Engine& engine, const std::filesystem::path& assetsDir,
                      std::string_view sceneName = "main");

/// The game's managers as they are now; a member is null when its object is missing.
struct Handles {
  Korvane::Engine::GameManager* gameManager = nullptr;
  GameDataManager* data = nullptr;
  BallsManager* balls = nullptr;
  LevelManager* level = nullptr;
  UpgradeManager* upgrades = nullptr;
  ImageBlocksGenerator* generator = nullptr;
  InGameMenu* menu = nullptr;
  AudioManager* audio = nullptr;
  Korvane::Engine::InputManager* input = nullptr;
};
/// Finds the managers in the running engine's scenes (never creates any).
Handles Find();

/// Blocks of the current picture still in play (active and not destroyed).
int CountLiveBlocks(Platform::Engine& engine);

}  // namespace Game
