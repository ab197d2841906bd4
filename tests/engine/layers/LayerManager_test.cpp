// The kit's layer table, and the layer settings file that scenes using the kit load: both must put
// the same kinds of objects on the same numbers.

#include "engine/layers/LayerManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/controllers/Controller.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "tools/ToolsComponents.h"

namespace {

using Korvane::Engine::LayerManager;
using Platform::Layers;

struct Entry {
  const char* name;
  int layer;
  int mask;
  int expectedLayer;
};

// The numbers every scene of the kit relies on, with the names its layer file gives them.
const Entry kTable[] = {
    {"Platforms", LayerManager::PlatformsLayer, LayerManager::PlatformsLayerMask, 8},
    {"OneWayPlatforms", LayerManager::OneWayPlatformsLayer, LayerManager::OneWayPlatformsLayerMask, 11},
    {"Projectiles", LayerManager::ProjectilesLayer, LayerManager::ProjectilesLayerMask, 12},
    {"Player", LayerManager::PlayerLayer, LayerManager::PlayerLayerMask, 9},
    {"Enemies", LayerManager::EnemiesLayer, LayerManager::EnemiesLayerMask, 13},
    {"MovingPlatforms", LayerManager::MovingPlatformsLayer, LayerManager::MovingPlatformsLayerMask, 18},
    {"Pushables", LayerManager::PushablesLayer, LayerManager::PushablesLayerMask, 27},
    {"MovingObjects", LayerManager::MovingObjectsLayer, LayerManager::MovingObjectsLayerMask, 17},
    {"MovingOneWayPlatforms", LayerManager::MovingOneWayPlatformsLayer,
     LayerManager::MovingOneWayPlatformsMask, 20},
    {"Stairs", LayerManager::StairsLayer, LayerManager::StairsLayerMask, 28},
    {"MidHeightOneWayPlatforms", LayerManager::MidHeightOneWayPlatformsLayer,
     LayerManager::MidHeightOneWayPlatformsLayerMask, 26},
};

TEST(LayerManager, NumbersAndMasksAreTheKitsTable) {
  for (const Entry& e : kTable) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.layer, e.expectedLayer);
    EXPECT_EQ(static_cast<std::uint32_t>(e.mask), Layers::Bit(e.expectedLayer));
  }
  EXPECT_EQ(LayerManager::ObstaclesLayerMask, 264448);
  for (int layer = 0; layer < Layers::Count; ++layer) {
    const bool obstacle = layer == 8 || layer == 11 || layer == 18;
    EXPECT_EQ(Layers::Contains(static_cast<std::uint32_t>(LayerManager::ObstaclesLayerMask), layer), obstacle)
        << layer;
  }
}

TEST(LayerManager, TheKitsLayerFileAgreesWithTheTable) {
  Platform::LogCapture log;
  ASSERT_TRUE(Layers::ApplySettingsFile(ZV_ASSETS_DIR "/layers/kit.json", "layers/kit.json"));
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  for (const Entry& e : kTable) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Layers::NameToLayer(e.name), e.layer);
  }
  EXPECT_EQ(Layers::NameToLayer("Ground"), Layers::GroundLayer) << "kinematic movers cast against it";
  // Every named layer of the file is one of the table's, or one of the engine's own two.
  int named = 0;
  for (int layer = 0; layer < Layers::Count; ++layer) named += !Layers::Name(layer).empty();
  EXPECT_EQ(named, static_cast<int>(std::size(kTable)) + 2);
  Layers::ResetToDefaults();
}

// A scene of the kit names the kit's layer file: loading it puts the table's names on the table's
// numbers, so a character on "Player" stands on "Platforms" with the table's masks.
TEST(LayerManager, AKitSceneLoadsTheKitsLayersAndItsCharactersStandOnPlatforms) {
  Platform::Engine engine{Platform::EngineSettings{0.02f, 1}};
  Platform::Time::SetFixedStep(0.02f);
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
  Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
  Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  Platform::GetAssets(engine).SetRoot(ZV_ASSETS_DIR);
  Layers::SetName(9, "Balls");  // whatever a scene before left: the kit's file replaces it
  Platform::LoadErrors errors;
  ASSERT_NE(Platform::SceneLoader::LoadFromText(engine, R"({"name": "kit", "layers": "kit", "objects": [
    {"name": "Platform", "layer": 8, "position": [0, -0.5, 0], "components": [
      {"type": "BoxShape", "size": [20, 1, 20]}]},
    {"name": "Hero", "layer": 9, "position": [0, 1.5, 0], "components": [
      {"type": "Character", "CharacterType": "AI", "OpponentLayerMask": 8192},
      {"type": "CapsuleShape"},
      {"type": "PhysicsBody", "angularFactor": [0, 0, 0]},
      {"type": "KVRigidBodyController", "GroundLayerMask": 256, "_collider": "Hero"},
      {"type": "CharacterMovement"}]}]})",
                                                "kit-scene", Platform::SceneLoadMode::Additive, &errors),
            nullptr)
      << errors.Joined();
  EXPECT_EQ(Layers::Name(LayerManager::PlayerLayer), "Player");
  EXPECT_EQ(Layers::Name(LayerManager::PlatformsLayer), "Platforms");
  EXPECT_EQ(Layers::Name(LayerManager::EnemiesLayer), "Enemies");

  Platform::SceneObject& hero = *engine.FindSceneObject("Hero");
  auto* controller = hero.GetComponent<Korvane::Engine::Controller>();
  ASSERT_NE(controller, nullptr);
  for (int i = 0; i < 60 && !controller->IsGrounded(); ++i) engine.RunFrame(0.02f);
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_NEAR(hero.GetTransform().GetPosition().y, 1.0f, 0.03f);
  Layers::ResetToDefaults();
}

}  // namespace
