/*
 * Follows the on-screen stick and button from pointer to game action. Pointer events come through
 * the UiSystem or straight into a widget's handlers; the widget updates its state and sends a
 * value to the control named by its path. When a frame runs, the input system turns that value
 * into the Fire or Move action, whose callbacks the tests record. The stick's images and flags
 * must be in place before its first frame, because it takes its start state, sizes and alphas
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tools/input/KVOnScreenButton.h"
#include "tools/input/KVOnScreenStick.h"

using namespace Platform;
using Korvane::Tools::KVOnScreenButton;
using Korvane::Tools::KVOnScreenStick;
using StickState = KVOnScreenStick::JoyStickState;

namespace {

struct OnScreenFixture : ::testing::Test {
  Engine engine{EngineSettings{0.125f, 1}};
  // The engine takes ownership of the subsystem. The reference is valid only while the engine
  // lives, which is why the engine is declared first.
  UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());
  InputSystem& input = InputSystem::Of(engine);
  SceneObject* canvas = nullptr;
  PlayerInput* player = nullptr;
  // Collects the callbacks of Move in order, as text such as "started:1.00,0.00".
  std::vector<std::string> moves;

  void SetUp() override {
    input.SetSettings(*InputSettings::Parse(R"({"actions": [
      {"name": "Fire", "type": "Button", "bindings": ["<Gamepad>/buttonSouth"]},
      {"name": "Move", "type": "Value", "bindings": ["<Gamepad>/leftStick"]}]})",
                                            "test"));
    ui.SetScreenSize({720, 1280});
    canvas = &engine.CreateSceneObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>();
    player = &engine.CreateSceneObject("Player").AddComponent<PlayerInput>();
    InputAction& move = *player->FindAction("Move");
    // Builds one handler per stage. The inner lambda keeps the pointer to the stage name, which is
    // a string literal and so outlives SetUp.
    auto record = [this](const char* what) {
      return [this, what](const InputCallbackContext& c) {
        // to_string writes six decimals and substr keeps four characters: 1.000000 becomes "1.00",
        // while -0.500000 becomes "-0.5".
        moves.push_back(std::string(what) + ":" + std::to_string(c.value.x).substr(0, 4) + "," +
                        std::to_string(c.value.y).substr(0, 4));
      };
    };
    move.started.Add(record("started"));
    move.performed.Add(record("performed"));
    move.canceled.Add(record("canceled"));
  }

  // A centred image of the given size at a screen position, child of parent.
  UiImage& Image(const char* name, SceneObject& parent, Vector2 at, Vector2 size) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    UiRect& rect = o.AddComponent<UiRect>();
    // With both anchors in the parent's lower-left corner and the pivot in the middle,
    // anchoredPosition is the centre of the image measured from that corner.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    UiImage& image = o.AddComponent<UiImage>();
    // Lets a press on the image through to the stick's own rectangle, which has to receive it.
    image.raycastTarget = false;
    return image;
  }

  // The stick's own rectangle covers the screen with its pivot at the lower-left corner, so the
  // press point in it is the screen point.
  KVOnScreenStick& Stick(bool fixed, bool outside, bool dynamic) {
    SceneObject& o = engine.CreateSceneObject("Stick");
    o.GetTransform().SetParent(&canvas->GetTransform(), false);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.Stretch();
    rect.pivot = {0, 0};
    o.AddComponent<UiImage>().color = Color::Clear();  // catches the pointer, draws nothing
    UiImage& background = Image("Background", o, {150, 150}, {80, 80});
    UiImage& gear = Image("Gear", o, {150, 150}, {40, 40});
    KVOnScreenStick& stick = o.AddComponent<KVOnScreenStick>();
    stick.isFixed = fixed;
    stick.allowOutsideTouch = outside;
    stick.isDynamic = dynamic;
    stick.m_ControlPath = "<Gamepad>/leftStick";
    stick.joyStickGear = &gear;
    stick.joyStickBackGround = &background;
    engine.RunFrame();  // before the first frame: state, sizes, alphas
    return stick;
  }
  Vector2 At(const Ref<UiImage>& image) { return image->GetRect()->GetScreenPosition(); }
};

}  // namespace

TEST_F(OnScreenFixture, FloatingStickAppearsWherePressedAndHidesOnRelease) {
  KVOnScreenStick& stick = Stick(false, false, false);
  EXPECT_EQ(stick.State().CurrentState(), StickState::Off);
  // The helper made it 80 by 80; 100 is twice the stick's range of 50.
  EXPECT_EQ(stick.joyStickBackGround->GetRect()->GetSize(), Vector2(100, 100));  // auto-sized to the range
  // A floating stick is hidden by alpha, not by deactivating its images. The alpha to bring back
  // on a press is kept in joyStickGearInitialAlpha.
  EXPECT_EQ(stick.joyStickGear->color.a, 0.0f);
  EXPECT_EQ(stick.joyStickGearInitialAlpha, 1.0f);

  ui.PointerDown({300, 400});
  // Both images jump from (150, 150) to the press point, which becomes the centre for a later
  // drag.
  EXPECT_EQ(At(stick.joyStickBackGround), Vector2(300, 400));
  EXPECT_EQ(At(stick.joyStickGear), Vector2(300, 400));
  EXPECT_EQ(stick.joyStickGear->color.a, 1.0f);
  EXPECT_EQ(stick.joyStickBackGround->color.a, 1.0f);
  EXPECT_EQ(stick.State().CurrentState(), StickState::Started);
  ui.PointerUp({300, 400});
  engine.RunFrame();
  // A press and release without a drag sends only the release's zero: the action never moves.
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(stick.LastValueSent(), Vector2(0, 0));
  EXPECT_EQ(stick.joyStickGear->color.a, 0.0f);
  EXPECT_EQ(stick.State().CurrentState(), StickState::Canceled);
}

TEST_F(OnScreenFixture, DraggingTwiceTheRangeSendsAUnitVectorAndKeepsTheKnobOnTheCircle) {
  struct Case {
    bool dynamic;
    Vector2 centre, knob;
  } cases[] = {
      {false, {300, 400}, {350, 400}},
      {true, {350, 400}, {400, 400}},  // the centre follows one range toward the pointer
  };
  // The drag covers 100 with a range of 50. Without dynamic the centre stays at x = 300 and the
  // knob stops at 300 + 50. With it the centre moves by the excess, 100 - 50, to 350, and the knob
  // ends under the pointer at 400.
  for (const Case& c : cases) {
    KVOnScreenStick& stick = Stick(false, false, c.dynamic);
    // The list is compared as a whole below, so entries from the round before must go.
    moves.clear();
    ui.PointerDown({300, 400});
    ui.PointerMove({400, 400});
    EXPECT_EQ(stick.State().CurrentState(), StickState::Moving);
    EXPECT_EQ(At(stick.joyStickBackGround), c.centre);
    EXPECT_EQ(At(stick.joyStickGear), c.knob);
    // Limited to length 1, though the pointer is two ranges away.
    EXPECT_EQ(stick.LastValueSent(), Vector2(1, 0));
    engine.RunFrame();
    EXPECT_EQ(moves, (std::vector<std::string>{"started:1.00,0.00", "performed:1.00,0.00"}));
    ui.PointerUp({400, 400});
    engine.RunFrame();
    EXPECT_EQ(moves.back(), "canceled:0.00,0.00");
    // On release the knob returns to the centre, which for the dynamic stick is the moved one, not
    // the press point.
    EXPECT_EQ(At(stick.joyStickGear), c.centre);
    // Each stick covers the whole screen and feeds the same control, so the first has to be gone
    // before the second is built.
    engine.Destroy(stick.GetSceneObject());
    engine.RunFrame();
  }
}

TEST_F(OnScreenFixture, FixedStickIgnoresPressesOutsideItsBackgroundUnlessAllowed) {
  KVOnScreenStick& strict = Stick(true, false, false);
  EXPECT_EQ(strict.joyStickGear->color.a, 1.0f);  // a fixed stick is never hidden
  PointerEventData outside;
  // 250 above the centre of the background, well outside it. The handlers are called directly,
  // without the UiSystem.
  outside.position = {150, 400};
  strict.OnPointerDown(&outside);
  // A drag after an ignored press must be ignored too: no state change, no movement, no value.
  strict.OnDrag(&outside);
  EXPECT_EQ(strict.State().CurrentState(), StickState::Off);
  EXPECT_EQ(At(strict.joyStickGear), Vector2(150, 150));
  EXPECT_EQ(strict.LastValueSent(), Vector2(0, 0));

  // Takes effect on the next press, although the stick has already had its first frame.
  strict.allowOutsideTouch = true;
  strict.OnPointerDown(&outside);
  // One range from the start, in the direction from the background to the press.
  EXPECT_EQ(At(strict.joyStickGear), Vector2(150, 200));
  EXPECT_EQ(At(strict.joyStickBackGround), Vector2(150, 150));
  EXPECT_EQ(strict.State().CurrentState(), StickState::Started);
  PointerEventData inside;
  inside.position = {160, 150};
  strict.OnPointerDown(&inside);
  // Only 10 from the centre and so within the range: the knob goes exactly to the press point.
  EXPECT_EQ(At(strict.joyStickGear), Vector2(160, 150));
}

TEST_F(OnScreenFixture, ButtonFeedsItsControlWhilePressed) {
  SceneObject& o = engine.CreateSceneObject("FireButton");
  o.GetTransform().SetParent(&canvas->GetTransform(), false);
  o.AddComponent<UiRect>().AnchorAt({1, 0}, {-100, 100}, {120, 120});
  o.AddComponent<UiImage>();
  KVOnScreenButton& button = o.AddComponent<KVOnScreenButton>();
  button.m_ControlPath = "<Gamepad>/buttonSouth";
  int fired = 0, released = 0;
  player->FindAction("Fire")->performed.Add([&](const InputCallbackContext&) { ++fired; });
  player->FindAction("Fire")->canceled.Add([&](const InputCallbackContext&) { ++released; });
  engine.RunFrame();
  EXPECT_EQ(button.State().CurrentState(), KVOnScreenButton::OnScreenButtonState::Up);

  ui.PointerDown({560, 160});
  // The state changes with the pointer event itself, while the Fire action waits for the next
  // frame.
  EXPECT_EQ(button.State().CurrentState(), KVOnScreenButton::OnScreenButtonState::Down);
  engine.RunFrame();
  EXPECT_EQ(fired, 1);
  ui.PointerUp({10, 10});  // released anywhere: the up goes to the widget that took the press
  engine.RunFrame();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(button.State().CurrentState(), KVOnScreenButton::OnScreenButtonState::Up);

  // A widget disabled while held lets its control go.
  ui.PointerDown({560, 160});
  engine.RunFrame();
  // No PointerUp follows the second press, so the release counted below can only come from
  // disabling.
  button.SetEnabled(false);
  engine.RunFrame();
  EXPECT_EQ(released, 2);
}

TEST_F(OnScreenFixture, MissingPointerEventsAreArgumentFailuresNamingEventData) {
  KVOnScreenStick& stick = Stick(false, false, false);
  KVOnScreenButton& button = engine.CreateSceneObject("Button").AddComponent<KVOnScreenButton>();
  // Turns the outcome of a call into text: the exception's message, or "no failure". Only
  // invalid_argument is caught, so another exception type would escape and fail the test.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { button.OnPointerDown(nullptr); }), "eventData");
  EXPECT_EQ(message([&] { stick.OnPointerDown(nullptr); }), "eventData");
  EXPECT_EQ(message([&] { stick.OnDrag(nullptr); }), "eventData");
  // The rejected calls leave the state as it was.
  EXPECT_EQ(stick.State().CurrentState(), StickState::Off);
}
