#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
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

// Pointer buttons frame by frame: held, pressed this frame, released this frame, from the mouse's
// buttons and from fingers (any finger holds button 0; the last one up releases it).
TEST(InputSystemPointers, PointerButtonsFollowMouseButtonsAndFingersFrameByFrame) {
  InputSystem input;
  struct Step {
    const char* what;
    std::function<void()> queue;
    bool held0, pressed0, released0, held1;
  };
  const Vector2 at{50, 50};
  const Step steps[] = {
      {"nothing yet", [] {}, false, false, false, false},
      {"mouse down", [&] { input.QueuePointer(PointerPhase::Down, at); }, true, true, false, false},
      {"held on", [] {}, true, false, false, false},
      {"moved while held",
       [&] {
         input.QueuePointer(PointerPhase::Move, {60, 60});
       },
       true, false, false, false},
      {"right button too", [&] { input.QueuePointerButton(1, true); }, true, false, false, true},
      {"mouse up", [&] { input.QueuePointer(PointerPhase::Up, at); }, false, false, true, true},
      {"right up, bad buttons ignored",
       [&] {
         input.QueuePointerButton(1, false);
         input.QueuePointerButton(0, true);  // button 0 comes with the pointer itself
         input.QueuePointerButton(9, true);
       },
       false, false, false, false},
      {"a tap", [&] { input.QueueTap(at); }, false, true, true, false},
      {"finger 1 down", [&] { input.QueuePointer(PointerPhase::Down, at, PointerSource::Touch, 1); }, true,
       true, false, false},
      {"finger 2 down, 1 up",
       [&] {
         input.QueuePointer(PointerPhase::Down, at, PointerSource::Touch, 2);
         input.QueuePointer(PointerPhase::Up, at, PointerSource::Touch, 1);
       },
       true, false, false, false},
      {"finger 2 up", [&] { input.QueuePointer(PointerPhase::Up, at, PointerSource::Touch, 2); }, false,
       false, true, false},
  };
  for (const Step& step : steps) {
    step.queue();
    input.ProcessEvents(0);
    EXPECT_EQ(input.IsPointerButtonHeld(0), step.held0) << step.what;
    EXPECT_EQ(input.WasPointerButtonPressedThisFrame(0), step.pressed0) << step.what;
    EXPECT_EQ(input.WasPointerButtonReleasedThisFrame(0), step.released0) << step.what;
    EXPECT_EQ(input.IsPointerButtonHeld(1), step.held1) << step.what;
  }
  EXPECT_FALSE(input.IsPointerButtonHeld(-1));
  EXPECT_FALSE(input.WasPointerButtonPressedThisFrame(InputSystem::PointerButtonCount));
}

namespace {
// The smallest on-screen control: a widget that feeds a gamepad button while pressed.
struct FireButton : OnScreenControl, PointerDownHandler, PointerUpHandler {
  std::string path = "<Gamepad>/buttonSouth";
  const std::string& controlPathInternal() const override { return path; }
  void controlPathInternal(const std::string& p) override { path = p; }
  void OnPointerDown(PointerEventData*) override { SendValueToControl(1.0f); }
  void OnPointerUp(PointerEventData*) override { SendValueToControl(0.0f); }
};
}  // namespace

// A finger or the mouse on an on-screen control works the control, not pointer button 0; a second
// finger off it, or the mouse off it, is the primary button as usual.
TEST(InputSystemPointers, APressOnAnOnScreenControlIsNotPointerButtonZero) {
  Engine engine{EngineSettings{0.125f, 1}};
  UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());
  InputSystem& input = InputSystem::Of(engine);
  ui.SetScreenSize({720, 1280});
  SceneObject& canvas = engine.CreateSceneObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UiRect>();
  SceneObject& fire = engine.CreateSceneObject("Fire");
  fire.GetTransform().SetParent(&canvas.GetTransform(), false);
  fire.AddComponent<UiRect>().AnchorAt({0.5f, 0}, {0, 100}, {200, 80});
  fire.AddComponent<UiImage>();
  fire.AddComponent<FireButton>();
  engine.RunFrame();
  const Vector2 onFire{360, 140}, elsewhere{100, 900};

  input.QueuePointer(PointerPhase::Down, onFire, PointerSource::Touch, 3);
  engine.RunFrame();
  EXPECT_FALSE(input.IsPointerButtonHeld(0));
  EXPECT_FALSE(input.WasPointerButtonPressedThisFrame(0));
  engine.RunFrame();  // the control's value arrives at the next input phase
  EXPECT_EQ(input.ReadControl("<Gamepad>/buttonSouth").x, 1.0f);

  input.QueuePointer(PointerPhase::Down, elsewhere, PointerSource::Touch, 4);
  engine.RunFrame();
  EXPECT_TRUE(input.WasPointerButtonPressedThisFrame(0));
  input.QueuePointer(PointerPhase::Up, elsewhere, PointerSource::Touch, 4);
  engine.RunFrame();
  EXPECT_TRUE(input.WasPointerButtonReleasedThisFrame(0));
  EXPECT_FALSE(input.IsPointerButtonHeld(0));  // finger 3 still on the control
  input.QueuePointer(PointerPhase::Up, onFire, PointerSource::Touch, 3);
  engine.RunFrame();
  EXPECT_FALSE(input.WasPointerButtonReleasedThisFrame(0));

  input.QueuePointer(PointerPhase::Down, onFire);  // the mouse
  engine.RunFrame();
  EXPECT_FALSE(input.IsPointerButtonHeld(0));
  input.QueuePointer(PointerPhase::Up, onFire);
  input.QueuePointer(PointerPhase::Down, elsewhere);
  engine.RunFrame();
  EXPECT_TRUE(input.IsPointerButtonHeld(0));
}
