#pragma once
// Test helper: a headless engine with a fixed frame time and a fixed random seed, every component
// type registered, the shipped assets, and a temporary save folder. Tests add the managers they
// need (or load the whole main scene) and step frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/game/GameManager.h"
#include "engine/input/InputManager.h"
#include "game/Game.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/LevelManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "support/TempDataDir.h"

namespace GameTest {

inline Platform::EngineSettings FixedSettings() {
  Platform::EngineSettings settings;
  settings.frameTime = 1.0f / 60.0f;
  settings.randomSeed = 20240611u;
  return settings;
}

class GameWorld {
 public:
  GameWorld() : engine(FixedSettings()) {
    Game::RegisterAll(Platform::GetRegistry(engine));
    Platform::GetAssets(engine).SetRoot(ZV_ASSETS_DIR);
    Platform::Resources::SetAssetsRoot(ZV_ASSETS_DIR);
    Game::ConfigureLayers();
  }

  /// Writes save files as an earlier run would have left them (before any manager exists).
  void Seed(const std::function<void(GameDataStore&)>& change) {
    GameDataStore store;
    store.LoadConfigurations();
    change(store);
    store.SaveConfigurations();
  }
  /// What a fresh run would read from the save files now.
  static GameDataStore Saved() {
    GameDataStore store;
    store.LoadConfigurations();
    return store;
  }

  /// The managers the gameplay needs, in the scene's order: data, game manager, input, upgrades,
  /// balls (with the shipped ball template). No level manager, generator or menu.
  void AddManagers() {
    data = &engine.CreateSceneObject("GameDataManager").AddComponent<GameDataManager>();
    gameManager = &engine.CreateSceneObject("GameManager").AddComponent<Korvane::Engine::GameManager>();
    auto& input = engine.CreateSceneObject("InputManager");
    input.AddComponent<Platform::PlayerInput>();
    inputManager = &input.AddComponent<Korvane::Engine::InputManager>();
    upgrades = &engine.CreateSceneObject("UpgradeManager").AddComponent<UpgradeManager>();
    upgrades->UpgradesInfoSO = Platform::GetAssets(engine).Get<UpgradesInfo>("upgrades");
    balls = &engine.CreateSceneObject("BallsManager").AddComponent<BallsManager>();
    balls->BallPrefab = Platform::GetAssets(engine).GetTemplate("ball");
    EXPECT_NE(balls->BallPrefab, nullptr) << LogText();
    balls->InstantiatePosition = {0.0f, -6.5f, 0.0f};
  }

  /// Four static walls around x in -half.x..half.x, y in -half.y..half.y.
  void AddWalls(Platform::Vector2 half) {
    struct Wall {
      Platform::Vector3 position, scale;
    };
    const Wall walls[] = {
        {{-half.x - 0.25f, 0.0f, 0.0f}, {0.5f, 2.0f * half.y + 1.0f, 2.0f}},
        {{half.x + 0.25f, 0.0f, 0.0f}, {0.5f, 2.0f * half.y + 1.0f, 2.0f}},
        {{0.0f, half.y + 0.25f, 0.0f}, {2.0f * half.x + 1.0f, 0.5f, 2.0f}},
        {{0.0f, -half.y - 0.25f, 0.0f}, {2.0f * half.x + 1.0f, 0.5f, 2.0f}},
    };
    for (const Wall& w : walls) {
      auto& wall = engine.CreateSceneObject("Wall");
      wall.SetLayer(Game::WallsLayer);
      wall.GetTransform().SetPosition(w.position);
      wall.GetTransform().SetLocalScale(w.scale);
      wall.AddComponent<Platform::BoxShape>();
    }
  }

  /// Every captured log line, for failure messages.
  std::string LogText() const {
    std::string text;
    for (const auto& e : log.Entries()) text += e.message + "\n";
    return text;
  }

  /// Seconds of frames at the fixed frame time.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  /// A press and release of the pointer, as a tap on the screen (delivered at the next frame).
  void Tap() {
    auto& inputSystem = Platform::InputSystem::Of(engine);
    inputSystem.QueuePointer(Platform::PointerPhase::Down, {10.0f, 10.0f});
    inputSystem.QueuePointer(Platform::PointerPhase::Up, {10.0f, 10.0f});
  }

  /// The numbers of the balls in list order.
  std::vector<int> BallNumbers() const {
    std::vector<int> numbers;
    for (const auto& ball : balls->GetBalls()) {
      if (ball) numbers.push_back(ball->number);
    }
    return numbers;
  }
  std::vector<int> SavedList() const { return data->LevelData.ballNumbers.ToVector(); }

  Platform::LogCapture log;
  TestSupport::TempDataDir dataDir;
  Platform::Engine engine;
  GameDataManager* data = nullptr;
  Korvane::Engine::GameManager* gameManager = nullptr;
  Korvane::Engine::InputManager* inputManager = nullptr;
  UpgradeManager* upgrades = nullptr;
  BallsManager* balls = nullptr;
};

}  // namespace GameTest
