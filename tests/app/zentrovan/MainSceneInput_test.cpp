// The shipped main scene played through the input devices, as a player would: a tap on an upgrade
// button buys it with its sound, every tap boosts the balls with a short vibration, the key A drives
// the debug ball adder, arrows, WASD and a stick give the named axes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/audio/AudioManager.h"
#include "game/balls/AddBall.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/menu/InGameMenu.h"
#include "game/menu/UpgradeButton.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/device/NullVibrationDevice.h"
#include "platform/device/Vibration.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDataDir.h"

namespace {

using namespace Platform;

// Loads the shipped scene into an engine with a 720 by 1280 renderer and drives it only through
// queued input. Set-up writes a known save first, swaps in a vibration device that counts pulses,
// adds the subsystems and then loads the game, so each test starts from the same balls and
// currency. Tests queue an event, run a frame for it to take effect, and then read the result from
// the game's managers, the scene or the input axes.
class MainSceneInput : public ::testing::Test {
 protected:
  void SetUp() override {
    GameDataStore saved;  // a player with two balls of 2 and the currency for every upgrade
    saved.LoadConfigurations();
    saved.LevelData.ballNumbers = Korvane::Tools::KVList<std::int32_t>{2, 2};
    saved.PlayerData.currency = 500;
    // Must come before Game::Load, which takes its starting balls and currency from this save.
    saved.SaveConfigurations();

    auto device = std::make_unique<NullVibrationDevice>();
    // The raw pointer is taken before ownership moves to Vibration, so it is valid only while this
    // device stays installed, which is until TearDown.
    vibration = device.get();
    previous = Vibration::SetDevice(std::move(device));

    engine.AddSubsystem(std::make_unique<RenderSystem>(720, 1280));
    input = &InputSystem::Of(engine);
    engine.AddSubsystem(std::make_unique<UiSystem>());
    engine.AddSubsystem(std::make_unique<AudioSubsystem>());
    ASSERT_NE(Game::Load(engine, ZV_ASSETS_DIR), nullptr);
    engine.RunFrames(2);
  }
  void TearDown() override { Vibration::SetDevice(std::move(previous)); }

  // The name must belong to a scene object with a UiRect, as neither lookup is checked for null.
  Vector2 CentreOf(const char* button) {
    return engine.FindSceneObject(button)->GetComponent<UiRect>()->GetScreenRect().Center();
  }
  // Sounds the audio manager plays on temporary sources of their own, by name.
  int Playing(const std::string& sound) {
    int n = 0;
    // Counts sources that exist now, not sounds ever played: one that has been removed no longer
    // counts.
    for (const Transform* child : engine.FindSceneObject("AudioManager")->GetTransform().GetChildren())
      n += child->GetSceneObject().GetName() == sound;
    return n;
  }
  int CountBalls() {
    std::vector<Ball*> balls;
    // Finds balls across the whole scene, including those the balls manager does not hold.
    engine.FindObjectsOfType<Ball>(balls);
    return static_cast<int>(balls.size());
  }

  LogCapture quiet;
  // Declared before the engine so that it outlives it: members are destroyed in reverse order, and
  // the folder must exist as long as the game might use it.
  TestSupport::TempDataDir data;
  Engine engine{{1.0f / 60.0f, 99}};
  InputSystem* input = nullptr;
  NullVibrationDevice* vibration = nullptr;
  std::unique_ptr<VibrationDevice> previous;
};

TEST_F(MainSceneInput, TapsOnTheButtonsBuyWithTheirSoundAndOnlyTapsOnTheFieldBoostWithAVibration) {
  ASSERT_EQ(Game::Find().balls->GetBalls().size(), 2u);

  input->QueueTap(CentreOf("AddBallButton"));
  engine.RunFrame();
  EXPECT_EQ(Game::Find().balls->GetBalls().size(), 3u);
  // The first ball upgrade costs 10: 500 - 10 = 490. The merge below costs another 10, leaving
  // 480.
  EXPECT_EQ(Game::Find().data->PlayerData.currency, 490);
  EXPECT_EQ(Playing("purchase"), 1);
  EXPECT_EQ(vibration->PulseCount(), 0) << "a press on a button belongs to it: no boost";

  input->QueueTap(CentreOf("MergeButton"));
  engine.RunFrame();
  EXPECT_EQ(Playing("merge"), 1);
  EXPECT_EQ(Game::Find().data->PlayerData.currency, 480);

  // A tap on the field boosts and buys nothing.
  const int pulses = vibration->PulseCount();
  // The middle of the 720 by 1280 screen, away from the buttons.
  input->QueueTap({360, 640});
  engine.RunFrame();
  EXPECT_GT(vibration->PulseCount(), pulses);
  EXPECT_EQ(Game::Find().data->PlayerData.currency, 480);
  // Still the one sound from the first purchase; a second would make this 2.
  EXPECT_EQ(Playing("purchase"), 1);

  // A button the player cannot pay for makes no sound.
  Game::Find().data->PlayerData.currency = 0;
  // The currency was set directly in the data, so the menu is told by hand before the tap.
  Game::Find().menu->IntimateCurrencyChanged();
  input->QueueTap(CentreOf("SpeedButton"));
  engine.RunFrame();
  EXPECT_EQ(Playing("purchase"), 1);
}

TEST_F(MainSceneInput, KeyADrivesTheDebugBallAdderAndKeysAndSticksGiveTheAxes) {
  auto* adder = engine.FindSceneObject("DebugAddBall")->GetComponent<AddBall>();
  ASSERT_NE(adder, nullptr);
  EXPECT_FALSE(adder->IsEnabled()) << "a debug aid, off in the shipped game";
  adder->SetEnabled(true);
  const int before = CountBalls();
  input->QueueKey(Key::A, true);
  engine.RunFrame();
  EXPECT_EQ(CountBalls(), before + 1);
  // The scene gained a ball while the manager still has its two from the save, so the adder's ball
  // is separate.
  EXPECT_EQ(Game::Find().balls->GetBalls().size(), 2u) << "not one of the manager's balls";
  // One press must give one ball, so the frame after the release adds none. The release also
  // leaves A up for the axis cases below, which press it again; balls are no longer counted there.
  input->QueueKey(Key::A, false);
  engine.RunFrame();
  EXPECT_EQ(CountBalls(), before + 1);

  struct Case {
    Key key;
    const char* axis;
    float value;
  } cases[] = {
      {Key::LeftArrow, "Horizontal", -1},
      {Key::RightArrow, "Horizontal", 1},
      {Key::A, "Horizontal", -1},
      {Key::D, "Horizontal", 1},
      {Key::UpArrow, "Vertical", 1},
      {Key::DownArrow, "Vertical", -1},
      {Key::W, "Vertical", 1},
      {Key::S, "Vertical", -1},
  };
  for (const Case& c : cases) {
    input->QueueKey(c.key, true);
    engine.RunFrame();
    // Exact equality holds because keys give the full value within one frame, with no ramp. Each
    // key is released and seen back at 0 before the next, so opposite keys such as LeftArrow (-1)
    // and RightArrow (1) never overlap.
    EXPECT_EQ(input->GetAxis(c.axis), c.value) << c.axis;
    input->QueueKey(c.key, false);
    engine.RunFrame();
    EXPECT_EQ(input->GetAxis(c.axis), 0.0f) << c.axis;
  }
  input->QueueGamepadStick(GamepadStick::Left, {0.0f, 1.0f});
  engine.RunFrame();
  // A stick pushed fully up gives Vertical 1, the same sign as W and UpArrow; a tolerance is used
  // as the stick value may be computed rather than set.
  EXPECT_NEAR(input->GetAxis("Vertical"), 1.0f, 1e-5f);
  EXPECT_NEAR(input->GetAxis("Horizontal"), 0.0f, 1e-5f);
}

}  // namespace
