// The health displays on a real Health: what a hit shows, and in which order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HealthFixture.h"
#include "platform/graphics/BarRenderer.h"
#include "platform/ui/TextLabel.h"
#include "tools/health/KVHealthBar.h"
#include "tools/health/KVHealthText.h"

namespace HealthTests {
namespace {

using Korvane::Engine::Health;
using Korvane::Tools::KVHealthBar;
using Korvane::Tools::KVHealthText;

// A text following both the bus and the hit delegate shows, within one hit of 7 at 3 hit points,
// first -4 (the delegate runs before the hit points are clamped), then 0 (the damage report).
TEST_F(HealthTest, HealthTextShowsTheUnclampedThenTheClampedHitPointsOfOneHit) {
  Health& health = MakeBlock();
  health.InitialHealth = 3;
  health.DestroyOnDeath = false;
  Platform::SceneObject& textObject = engine.CreateSceneObject("hit points");
  textObject.GetTransform().SetParent(&health.GetTransform(), false);
  auto& label = textObject.AddComponent<Platform::TextLabel>();
  auto text = std::make_unique<KVHealthText>();
  text->ShouldSubscribeToHealth = true;
  textObject.AddComponent(std::move(text), Platform::TypeIdOf<KVHealthText>());
  engine.RunFrame();
  EXPECT_EQ(label.GetText(), "3");

  std::vector<std::string> shown;
  health.OnHit.Add([&](float, float) { shown.push_back(label.GetText()); });  // after the text's handler
  Hit(health, 7);
  shown.push_back(label.GetText());
  EXPECT_EQ(shown, (std::vector<std::string>{"-4", "0"}));
}

TEST_F(HealthTest, HealthBarShowsTheFractionAHitLeaves) {
  Health& health = MakeBlock();
  health.InitialHealth = 8;
  health.MaximumHealth = 8;
  Platform::SceneObject& barObject = engine.CreateSceneObject("bar");
  barObject.GetTransform().SetParent(&health.GetTransform(), false);
  auto& renderer = barObject.AddComponent<Platform::BarRenderer>();
  barObject.AddComponent<KVHealthBar>();
  engine.RunFrame();
  Hit(health, 2);
  EXPECT_FLOAT_EQ(renderer.fillValue, 0.75f);
  EXPECT_FLOAT_EQ(renderer.bufferValue, 1.0f);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(renderer.bufferValue, 0.75f);
}

}  // namespace
}  // namespace HealthTests
