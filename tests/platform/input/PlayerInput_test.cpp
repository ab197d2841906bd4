/*
 * Checks player input inside a running engine: events are queued on the engine's own InputSystem,
 * and RunFrame processes them before the results are read. The fixture counts performed taps on a
 * PlayerInput component, and the static Input calls read the same engine's state.
 */
#include "platform/input/PlayerInput.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

using namespace Platform;

namespace {
struct PlayerInputFixture : ::testing::Test {
  Engine engine{EngineSettings{0.125f, 1}};
  InputSystem& input = InputSystem::Of(engine);
  PlayerInput& player = engine.CreateSceneObject("Player").AddComponent<PlayerInput>();
  int taps = 0;
  void SetUp() override {
    player.FindAction("Tap")->performed.Add([this](const InputCallbackContext&) { ++taps; });
  }
  void Tap() {
    // Press and release are queued together, so one frame delivers a whole tap.
    input.QueueTap({5, 5});
    engine.RunFrame();
  }
};
}  // namespace

// The engine's input system starts from the shipped settings, so a scene's player input has "Tap".
TEST_F(PlayerInputFixture, ShippedActionsFollowTheControlsAtTheFrameStart) {
  ASSERT_NE(player.FindAction("Tap"), nullptr);
  EXPECT_EQ(player.FindAction("Missing"), nullptr);
  Tap();
  EXPECT_EQ(taps, 1);
}

TEST_F(PlayerInputFixture, ADisabledPlayerInputHearsNothing) {
  player.SetEnabled(false);
  Tap();
  EXPECT_EQ(taps, 0);
  player.SetEnabled(true);
  Tap();
  // The count is 1, not 2: a tap made while disabled is lost, not replayed on enabling.
  EXPECT_EQ(taps, 1);
}

TEST_F(PlayerInputFixture, NamedAxesReadTheEngineInput) {
  input.QueueKey(Key::LeftArrow, true);
  input.QueueGamepadStick(GamepadStick::Left, {0, 1});
  engine.RunFrame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftArrow));
  engine.RunFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::LeftArrow));
  EXPECT_TRUE(Input::GetKey(Key::LeftArrow));
}
