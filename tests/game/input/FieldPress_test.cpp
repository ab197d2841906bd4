// Presses in the shipped main scene: one on a button, the top bar or an open panel belongs to the
// user interface; only a press on the field boosts the balls and hides the tap hint.

#include "game/input/FieldPress.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "game/Game.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/UpgradeButton.h"
#include "game/support/GameWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// The main scene as the game runs it: presses travel input system → user interface.
void Load(GameTest::GameWorld& world) {
  Platform::InputSystem::Of(world.engine);
  world.engine.AddSubsystem(std::make_unique<Platform::UiSystem>());
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.engine.RunFrame();
}

struct PressCase {
  const char* name;
  const char* object;  // the menu's child pressed at its centre, or "" for a point on the field
  bool openSettings;
  bool boosts;
};
void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldPressTest : public ::testing::TestWithParam<PressCase> {};

// "Menu/Settings/Close": the first active object of the first name, then children by name.
Platform::SceneObject* FindPath(Platform::Engine& engine, const std::string& path) {
  std::size_t start = 0, slash = path.find('/');
  Platform::SceneObject* object = engine.FindSceneObject(path.substr(0, slash));
  while (object != nullptr && slash != std::string::npos) {
    start = slash + 1;
    slash = path.find('/', start);
    Platform::Transform* child = object->GetTransform().Find(path.substr(start, slash - start));
    object = child != nullptr ? &child->GetSceneObject() : nullptr;
  }
  return object;
}

Platform::Vector2 CentreOf(Platform::Engine& engine, const std::string& path) {
  Platform::SceneObject* object = FindPath(engine, path);
  EXPECT_NE(object, nullptr) << path;
  if (object == nullptr) return {};
  return object->GetComponent<Platform::UiRect>()->GetScreenRect().Center();
}

TEST_P(FieldPressTest, OnlyAPressOnTheFieldBoostsTheBalls) {
  const PressCase& c = GetParam();
  GameTest::GameWorld world;
  Load(world);
  Game::Handles game = Game::Find();
  if (c.openSettings) world.engine.FindFirstObjectOfType<SettingsPanel>()->gearButton->Click();
  world.engine.RunFrame();
  // The upper middle of the screen shows the picture, with no interface over it.
  const Platform::Vector2 at = *c.object != '\0' ? CentreOf(world.engine, std::string("Menu/") + c.object)
                                                 : Platform::Vector2{360.0f, 800.0f};
  auto& input = Platform::InputSystem::Of(world.engine);
  input.QueuePointer(Platform::PointerPhase::Down, at, Platform::PointerSource::Touch, 1);
  world.engine.RunFrame();
  input.QueuePointer(Platform::PointerPhase::Up, at, Platform::PointerSource::Touch, 1);
  world.engine.RunFrame();

  for (const auto& ball : game.balls->GetBalls())
    EXPECT_EQ(ball->GetSpeedTimer() > 0.0f, c.boosts) << ball->GetName();
  EXPECT_EQ(FindPath(world.engine, "Menu/TapHint")->IsActiveSelf(), !c.boosts)
      << "the hint asks for a tap on the field";
}

INSTANTIATE_TEST_SUITE_P(Presses, FieldPressTest,
                         ::testing::Values(PressCase{"Field", "", false, true},
                                           PressCase{"AddBallButton", "AddBallButton", false, false},
                                           PressCase{"GearButton", "GearButton", false, false},
                                           PressCase{"CoinCounter", "TopBar", false, false},
                                           PressCase{"SettingsPanel", "Settings", true, false},
                                           PressCase{"SettingsClose", "Settings/Close", true, false}),
                         [](const ::testing::TestParamInfo<PressCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(FieldPress, TheAddBallButtonStillBuysWhenPressed) {
  GameTest::GameWorld world;
  Load(world);
  Game::Handles game = Game::Find();
  const Platform::Vector2 at = CentreOf(world.engine, "Menu/AddBallButton");
  Platform::InputSystem::Of(world.engine).QueueTap(at);
  world.engine.RunFrames(2);
  EXPECT_EQ(game.balls->GetBalls().size(), 2u) << "the press bought a ball";
  for (const auto& ball : game.balls->GetBalls()) EXPECT_EQ(ball->GetSpeedTimer(), 0.0f);
}

}  // namespace
