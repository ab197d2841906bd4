// The kit's layer table, and the layer settings file that scenes using the kit load: both must put
// the same kinds of objects on the same numbers.

#include "engine/layers/LayerManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/Layers.h"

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
  std::ifstream file(ZV_FIXTURES_DIR "/../../assets/layers/kit.json");
  ASSERT_TRUE(file) << "assets/layers/kit.json is missing";
  std::stringstream text;
  text << file.rdbuf();
  Platform::LogCapture log;
  ASSERT_TRUE(Layers::LoadSettings(text.str(), "kit.json"));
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

}  // namespace
