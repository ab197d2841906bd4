/*
 * Queues device events on an InputSystem, runs them with ProcessEvents, and checks what actions,
 * named axes, control reads and pointer listeners report. Queueing only stores an event;
 * ProcessEvents(time) updates the controls, and the actions bound to them raise started, performed
 * or canceled, which the recorders write down as text. Expectations about delivered input
 * therefore have to follow a ProcessEvents call. The fixture registers one action set for its
 * tests, while the last two tests build their own system to control listeners and registration
 * themselves.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

using namespace Platform;

namespace {

// Records every moment an action reports, as "phase:value.x,value.y".
struct ActionRecorder {
  std::vector<std::string> calls;
  // The callbacks capture this, so the recorder must stay at the same address and outlive every
  // report the action can still make.
  void Watch(InputAction& action) {
    action.started.Add([this](const InputCallbackContext& c) { Record("started", c); });
    action.performed.Add([this](const InputCallbackContext& c) { Record("performed", c); });
    action.canceled.Add([this](const InputCallbackContext& c) { Record("canceled", c); });
  }
  void Record(const char* what, const InputCallbackContext& c) {
    char text[64];
    // %g drops trailing zeros, so a pressed button reads "1,0" and a half-pushed stick "0.5,0";
    // the expected strings depend on that form.
    std::snprintf(text, sizeof text, "%s:%g,%g", what, c.value.x, c.value.y);
    calls.emplace_back(text);
  }
};

// The parse result is dereferenced at once, so json must be valid settings text.
InputSettings Settings(const char* json) {
  return *InputSettings::Parse(json, "test");
}

// Move and Horizontal share the A and D keys and the left stick, so a test that writes one of
// these controls drives both.
const char* const GameSettings = R"({
  "actions": [
    { "name": "Tap", "type": "Button", "bindings": ["<Pointer>/press", "<Touchscreen>/press"] },
    { "name": "Move", "type": "Value", "bindings": ["<Gamepad>/leftStick",
      { "composite": "2DVector", "up": "<Keyboard>/w", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d" }] },
    { "name": "Aim", "type": "PassThrough", "bindings": ["<Pointer>/position"] }
  ],
  "axes": [
    { "name": "Horizontal", "negative": ["<Keyboard>/leftArrow", "<Keyboard>/a"],
      "positive": ["<Keyboard>/rightArrow", "<Keyboard>/d"], "controls": ["<Gamepad>/leftStick/x"] }
  ]
})";

// The set and the recorders are declared after input and so are destroyed before it, the recorders
// first.
struct InputFixture : ::testing::Test {
  InputSystem input;
  InputActionSet actions{Settings(GameSettings)};
  ActionRecorder tap, move, aim;
  void SetUp() override {
    // The system gets its own copy of the settings for named axes and shared actions; the actions
    // in the registered set come from the separate parse above.
    input.SetSettings(Settings(GameSettings));
    input.AddActionSet(actions);
    tap.Watch(*actions.FindAction("Tap"));
    move.Watch(*actions.FindAction("Move"));
    aim.Watch(*actions.FindAction("Aim"));
  }
};

}  // namespace

TEST_F(InputFixture, EventsWaitForTheInputPhase) {
  input.QueuePointer(PointerPhase::Down, {10, 20});
  EXPECT_TRUE(tap.calls.empty());
  EXPECT_EQ(input.PendingEvents(), 1u);
  input.ProcessEvents(0.5);
  // One press event gives both reports, started first, with the button value in x.
  EXPECT_EQ(tap.calls, (std::vector<std::string>{"started:1,0", "performed:1,0"}));
  EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputFixture, TapStartsAndPerformsOnPressAndCancelsOnRelease) {
  double seenTime = -1;
  actions.FindAction("Tap")->canceled.Add([&](const InputCallbackContext& c) {
    seenTime = c.time;
    EXPECT_EQ(c.phase, InputActionPhase::Canceled);
    EXPECT_EQ(c.action, actions.FindAction("Tap"));
  });
  input.QueuePointer(PointerPhase::Down, {10, 20});
  // Tap is bound to press, not position, so moving while held must add no report between performed
  // and canceled.
  input.QueuePointer(PointerPhase::Move, {15, 20});
  input.ProcessEvents(1.0);
  EXPECT_TRUE(actions.FindAction("Tap")->IsPressed());
  input.QueuePointer(PointerPhase::Up, {15, 20});
  input.ProcessEvents(1.25);
  EXPECT_EQ(tap.calls, (std::vector<std::string>{"started:1,0", "performed:1,0", "canceled:0,0"}));
  // A report carries the time given to the ProcessEvents call that delivered it: the release reads
  // 1.25, not the 1.0 of the press.
  EXPECT_DOUBLE_EQ(seenTime, 1.25);
  EXPECT_EQ(actions.FindAction("Tap")->Phase(), InputActionPhase::Waiting);
}

TEST_F(InputFixture, TouchAndPointerBindingsGiveOneTapAndASecondFingerDoesNotRestartIt) {
  input.QueuePointer(PointerPhase::Down, {1, 1}, PointerSource::Touch, 3);
  input.QueuePointer(PointerPhase::Down, {2, 2}, PointerSource::Touch, 4);
  // Finger 3 lifts while finger 4 still holds the control, so the action stays pressed and the
  // count stays at started plus performed. Only the last finger up cancels.
  input.QueuePointer(PointerPhase::Up, {1, 1}, PointerSource::Touch, 3);
  input.ProcessEvents(0);
  EXPECT_EQ(tap.calls.size(), 2u);
  input.QueuePointer(PointerPhase::Up, {2, 2}, PointerSource::Touch, 4);
  input.ProcessEvents(0);
  EXPECT_EQ(tap.calls.back(), "canceled:0,0");
  EXPECT_EQ(tap.calls.size(), 3u);
}

TEST_F(InputFixture, ValueActionReportsEveryChangeAndCancelsAtZero) {
  // QueueGamepadStick applies the dead zone, while QueueControl below stores the value as given,
  // which is why 0.5 arrives as exactly 0.5.
  input.QueueGamepadStick(GamepadStick::Left, {0.05f, 0.0f});  // inside the dead zone
  input.ProcessEvents(0);
  EXPECT_TRUE(move.calls.empty());
  input.QueueControl("<Gamepad>/leftStick", {0.5f, 0.0f});
  input.QueueControl("<Gamepad>/leftStick", {0.5f, 0.0f});  // unchanged: nothing
  input.QueueControl("<Gamepad>/leftStick", {0.0f, -1.0f});
  input.QueueControl("<Gamepad>/leftStick", {0.0f, 0.0f});
  input.ProcessEvents(0);
  // Leaving zero gives started and performed together, a later change gives performed alone, and
  // the return to zero gives canceled without another performed.
  EXPECT_EQ(move.calls,
            (std::vector<std::string>{"started:0.5,0", "performed:0.5,0", "performed:0,-1", "canceled:0,0"}));
}

TEST_F(InputFixture, KeyboardCompositeIsNormalisedOnDiagonals) {
  input.QueueKey(Key::W, true);
  input.QueueKey(Key::D, true);
  input.ProcessEvents(0);
  // Up and right together make (1, 1), of length 1.414; scaled to length 1, each part becomes
  // 0.7071.
  const Vector2 v = actions.FindAction("Move")->ReadValue();
  EXPECT_NEAR(v.x, 0.70710678f, 1e-6f);
  EXPECT_NEAR(v.y, 0.70710678f, 1e-6f);
  // Events are applied one at a time: W alone already starts the action at (0, 1) before D turns
  // it diagonal.
  EXPECT_EQ(move.calls.front(), "started:0,1");
}

TEST_F(InputFixture, PassThroughReportsOnlyPerformed) {
  input.QueuePointer(PointerPhase::Move, {3, 4});
  input.QueuePointer(PointerPhase::Move, {0, 0});
  input.ProcessEvents(0);
  // Zero is an ordinary value here: the move to (0, 0) is performed, where a Value action would
  // cancel.
  EXPECT_EQ(aim.calls, (std::vector<std::string>{"performed:3,4", "performed:0,0"}));
}

TEST_F(InputFixture, DisabledActionsIgnoreInputAndDisablingAHeldActionCancelsIt) {
  InputAction& tapAction = *actions.FindAction("Tap");
  input.QueuePointer(PointerPhase::Down, {0, 0});
  input.ProcessEvents(0);
  tapAction.Disable();
  // Disable cancels a held action on the spot; no ProcessEvents call is needed in between.
  EXPECT_EQ(tap.calls.back(), "canceled:0,0");
  input.QueuePointer(PointerPhase::Up, {0, 0});
  input.QueuePointer(PointerPhase::Down, {0, 0});
  input.ProcessEvents(0);
  // Still started, performed and canceled from before: the release and new press add nothing while
  // disabled.
  EXPECT_EQ(tap.calls.size(), 3u);
  EXPECT_EQ(tapAction.Phase(), InputActionPhase::Disabled);
}

TEST_F(InputFixture, UnregisteredSetsHearNothing) {
  input.RemoveActionSet(actions);
  input.QueuePointer(PointerPhase::Down, {0, 0});
  input.ProcessEvents(0);
  EXPECT_TRUE(tap.calls.empty());
  // System() points to the system a set is registered with, and removal resets it to null.
  EXPECT_EQ(actions.System(), nullptr);
}

TEST_F(InputFixture, NamedAxisTakesTheStrongestInput) {
  // The input furthest from zero wins rather than the sum: D at 1 with the stick at -0.4 gives 1,
  // not 0.6. Equal opposites, as with RightArrow and A, give 0.
  struct Step {
    std::vector<Key> keysDown;
    Vector2 stick;
    float expected;
  } steps[] = {
      {{}, {0, 0}, 0.0f},
      {{Key::RightArrow}, {0, 0}, 1.0f},
      {{Key::RightArrow, Key::A}, {0, 0}, 0.0f},
      {{}, {-0.4f, 0.9f}, -0.4f},
      {{Key::D}, {-0.4f, 0}, 1.0f},
  };
  for (const Step& step : steps) {
    // Key state lasts from one step to the next, so each step first releases all the keys the
    // table uses.
    for (Key k : {Key::RightArrow, Key::A, Key::D, Key::LeftArrow}) input.QueueKey(k, false);
    for (Key k : step.keysDown) input.QueueKey(k, true);
    input.QueueControl("<Gamepad>/leftStick", step.stick);
    input.ProcessEvents(0);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), step.expected);
  }
  LogCapture log;
  EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
  // An unknown axis reads 0 and warns on the first request only, so asking every frame does not
  // flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(InputFixture, StickDeadZoneRescalesTheLiveRange) {
  input.QueueGamepadStick(GamepadStick::Left, {0.525f, 0.0f});
  input.ProcessEvents(0);
  // The range outside the dead zone is stretched to run from 0 to 1: 0.525 reads as 0.5, and 0.95
  // already counts as fully pushed.
  EXPECT_NEAR(input.ReadControl("<Gamepad>/leftStick").x, 0.5f, 1e-6f);
  input.QueueGamepadStick(GamepadStick::Left, {0.0f, 0.95f});
  input.ProcessEvents(0);
  // A single component is returned in x, even when the path names y.
  EXPECT_FLOAT_EQ(input.ReadControl("<Gamepad>/leftStick/y").x, 1.0f);
}

TEST_F(InputFixture, DpadButtonsCombineIntoOneVector) {
  input.QueueGamepadButton(GamepadButton::DpadUp, true);
  input.QueueGamepadButton(GamepadButton::DpadLeft, true);
  input.ProcessEvents(0);
  // The pad is not normalised, unlike the keyboard composite: both parts keep their full length of
  // 1.
  EXPECT_EQ(input.ReadControl("<Gamepad>/dpad"), Vector2(-1.0f, 1.0f));
  input.QueueGamepadButton(GamepadButton::DpadUp, false);
  input.ProcessEvents(0);
  EXPECT_EQ(input.ReadControl("<Gamepad>/dpad"), Vector2(-1.0f, 0.0f));
}

TEST_F(InputFixture, KeyPressesAreVisibleForTheFrameTheyArrive) {
  input.QueueKey(Key::A, true);
  input.ProcessEvents(0);
  EXPECT_TRUE(input.WasKeyPressedThisFrame(Key::A));
  EXPECT_TRUE(input.IsKeyDown(Key::A));
  // Each ProcessEvents call starts a new frame, even with an empty queue: the pressed flag clears
  // while the key stays down.
  input.ProcessEvents(0);
  EXPECT_FALSE(input.WasKeyPressedThisFrame(Key::A));
  EXPECT_TRUE(input.IsKeyDown(Key::A));
  input.QueueKey(Key::A, false);
  input.ProcessEvents(0);
  EXPECT_TRUE(input.WasKeyReleasedThisFrame(Key::A));
}

TEST_F(InputFixture, ComponentWritesChangeOnlyThatComponent) {
  input.QueueControl("<Gamepad>/leftStick", {0.2f, 0.3f});
  // A component write takes its value from x, so this sets the stick's y to -0.6 and leaves its x
  // at 0.2.
  input.QueueControl("<Gamepad>/leftStick/y", {-0.6f, 0.0f});
  input.ProcessEvents(0);
  EXPECT_EQ(input.ReadControl("<Gamepad>/leftStick"), Vector2(0.2f, -0.6f));
  LogCapture log;
  EXPECT_FALSE(input.QueueControl("<Gamepad>/nothing", {1, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "<Gamepad>/nothing"));
}

namespace {
// Stands in for an on-screen button: writes a gamepad button from inside the pointer callback.
struct WritingListener : PointerListener {
  // Must be set before the first Down or Up arrives, as the callback uses it unchecked.
  InputSystem* input = nullptr;
  std::vector<PointerEvent> events;
  void OnPointerEvent(const PointerEvent& e) override {
    events.push_back(e);
    if (e.phase == PointerPhase::Down) input->QueueControl("<Gamepad>/buttonSouth", {1, 0});
    if (e.phase == PointerPhase::Up) input->QueueControl("<Gamepad>/buttonSouth", {0, 0});
  }
};
}  // namespace

TEST_F(InputFixture, ASharedActionIsOneForEveryCallerAndFollowsTheControls) {
  InputAction* tapForOne = input.FindSharedAction("Tap");
  ASSERT_NE(tapForOne, nullptr);
  EXPECT_EQ(input.FindSharedAction("Tap"), tapForOne);  // every caller reads the same action
  EXPECT_NE(input.FindSharedAction("Move"), nullptr);
  EXPECT_EQ(input.FindSharedAction("Jump"), nullptr);   // not in the settings
  EXPECT_EQ(input.FindSharedAction("Tap"), tapForOne);  // a later action leaves the first in place
  ActionRecorder shared;
  shared.Watch(*tapForOne);
  input.QueuePointer(PointerPhase::Down, {10, 20});
  input.ProcessEvents(0.5);
  EXPECT_TRUE(tapForOne->IsPressed());
  // The shared action and the one in the registered set are separate objects with the same
  // bindings, so one press must give both the same reports.
  EXPECT_EQ(shared.calls, tap.calls);

  // New settings: later callers get the action they describe; the one handed out still works.
  input.SetSettings(
      Settings(R"({"actions": [{"name": "Tap", "type": "Button", "bindings": ["<Keyboard>/space"]}]})"));
  InputAction* tapAfter = input.FindSharedAction("Tap");
  ASSERT_NE(tapAfter, nullptr);
  EXPECT_NE(tapAfter, tapForOne);
  EXPECT_EQ(input.FindSharedAction("Move"), nullptr);
  input.QueuePointer(PointerPhase::Up, {10, 20});
  input.QueueKey(Key::Space, true);
  input.ProcessEvents(0.6);
  // The old action still follows its pointer binding and sees the release, while the new one
  // reacts to Space in the same phase. Replacing the settings must therefore not free or
  // disconnect actions already handed out.
  EXPECT_FALSE(tapForOne->IsPressed());
  EXPECT_TRUE(tapAfter->IsPressed());
}

TEST(InputSystem, ControlsWrittenByPointerListenersReachActionsInTheSamePhase) {
  InputSystem input;
  InputActionSet set(Settings(
      R"({"actions": [{"name": "Fire", "type": "Button", "bindings": ["<Gamepad>/buttonSouth"]}]})"));
  input.AddActionSet(set);
  WritingListener listener;
  listener.input = &input;
  input.AddPointerListener(listener);
  ActionRecorder fire;
  fire.Watch(*set.FindAction("Fire"));
  input.QueuePointer(PointerPhase::Down, {100, 50});
  input.ProcessEvents(2.0);
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].position, Vector2(100, 50));
  EXPECT_DOUBLE_EQ(listener.events[0].time, 2.0);
  // The listener queues buttonSouth while events are being processed. That write must be handled
  // before the same ProcessEvents call returns, or Fire would come a frame late.
  EXPECT_EQ(fire.calls, (std::vector<std::string>{"started:1,0", "performed:1,0"}));
  EXPECT_TRUE(input.IsPointerPressed());
  input.RemovePointerListener(listener);
  input.QueuePointer(PointerPhase::Up, {100, 50});
  input.ProcessEvents(2.1);
  // The removed listener misses the release, yet the system itself still tracks the pointer as up.
  EXPECT_EQ(listener.events.size(), 1u);
  EXPECT_FALSE(input.IsPointerPressed());
}

TEST(InputSystem, ACallbackMayUnregisterItsOwnSetWhileEventsAreDelivered) {
  InputSystem input;
  auto set = std::make_unique<InputActionSet>(
      Settings(R"({"actions": [{"name": "Tap", "type": "Button", "bindings": ["<Pointer>/press"]}]})"));
  input.AddActionSet(*set);
  int calls = 0;
  set->FindAction("Tap")->started.Add([&](const InputCallbackContext&) {
    ++calls;
    // This changes the list of registered sets in the middle of a delivery, so the system must
    // cope with a set leaving while it goes through them. The set object itself lives on until the
    // test ends.
    input.RemoveActionSet(*set);
  });
  input.QueuePointer(PointerPhase::Down, {0, 0});
  input.QueuePointer(PointerPhase::Up, {0, 0});
  input.QueuePointer(PointerPhase::Down, {0, 0});
  input.ProcessEvents(0);
  // The second Down follows a release and would start the action again if the set were still
  // registered.
  EXPECT_EQ(calls, 1);
}
