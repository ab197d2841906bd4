#include <gtest/gtest.h>

#include <memory>

#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;

// One tap queued on the input system both performs "Tap" and clicks the button under it.
TEST(InputSystemPointers, OneTapReachesTheActionsAndTheWidgets) {
  Engine engine{EngineSettings{0.125f, 1}};
  UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());
  InputSystem& input = InputSystem::Of(engine);
  ui.SetScreenSize({720, 1280});
  SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UiRect>();
  SceneObject& buttonObject = engine.CreateSceneObject("Buy");
  buttonObject.GetTransform().SetParent(&canvas.GetTransform(), false);
  buttonObject.AddComponent<UiRect>().AnchorAt({0.5f, 0}, {0, 100}, {200, 80});
  buttonObject.AddComponent<UiImage>();
  int clicks = 0, taps = 0;
  buttonObject.AddComponent<UiButton>().onClick.Add([&] { ++clicks; });
  PlayerInput& player = engine.CreateSceneObject("Player").AddComponent<PlayerInput>();
  player.FindAction("Tap")->performed.Add([&](const InputCallbackContext&) { ++taps; });
  engine.RunFrame();

  input.QueueTap({360, 140});
  engine.RunFrame();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(clicks, 1);
  input.QueueTap({10, 1000}, PointerSource::Mouse);  // off the button: a tap, no click
  engine.RunFrame();
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(clicks, 1);
  // A finger whose release was lost presses again: the old press is finished where it is (over the
  // button, so it clicks) and the new one clicks on its own release.
  input.QueuePointer(PointerPhase::Down, {360, 140}, PointerSource::Touch, 4);
  input.QueuePointer(PointerPhase::Down, {360, 140}, PointerSource::Touch, 4);
  input.QueuePointer(PointerPhase::Up, {360, 140}, PointerSource::Touch, 4);
  engine.RunFrame();
  EXPECT_EQ(clicks, 3);
}
