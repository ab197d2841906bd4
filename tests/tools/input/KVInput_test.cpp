/*
 * Drives input actions through a real engine: a test queues an event on a device control, runs a
 * frame, then reads back the callbacks, state, value and times. An action looks itself up on the
 * player by name when it is registered, and it hears the input system until it is deregistered or
 * destroyed. Subscribers attach to the action, not to the input system, so the two links are made
 * and cut separately. Frames last 0.25 s of unscaled time, which makes the expected times
 * multiples of that.
 */
#include "tools/input/KVInput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

using namespace Korvane::Tools;
using Platform::InputCallbackContext;
using States = KVInput::InputActionStates;

namespace {

struct ActionFixture : ::testing::Test {
  Platform::Engine engine{Platform::EngineSettings{0.25f, 1}};
  Platform::InputSystem& input = Platform::InputSystem::Of(engine);
  Platform::PlayerInput* player = nullptr;

  // Offers one button action and one value action, since the two kinds differ in whether they
  // store a value.
  void SetUp() override {
    input.SetSettings(*Platform::InputSettings::Parse(R"({"actions": [
      {"name": "Tap", "type": "Button", "bindings": ["<Pointer>/press"]},
      {"name": "Move", "type": "Value", "bindings": ["<Gamepad>/leftStick"]}]})",
                                                      "test"));
    player = &engine.CreateSceneObject("Player").AddComponent<Platform::PlayerInput>();
  }
};

// Counts calls and records the state seen from inside them.
struct Subscriber {
  int calls = 0;
  std::vector<States> states;
  KVInput::KVInputAction* action = nullptr;
  void On(const InputCallbackContext&) {
    ++calls;
    // Started and Performed both occur within the frame of one press, so reading the state after
    // the frame would show just the later one. Reading it here proves that the state changes
    // before subscribers are called.
    states.push_back(action->State().CurrentState());
  }
};

}  // namespace

TEST_F(ActionFixture, ConstructionLooksNothingUpAndStartsOff) {
  // The settings hold no action of this name, yet construction succeeds, because the lookup waits
  // for RegisterAction.
  KVInput::KVInputAction action(player, "Nothing", KVInput::ActionType::Button);
  EXPECT_EQ(action.State().CurrentState(), States::Off);
  EXPECT_FALSE(action.State().TriggerEvents());
  EXPECT_EQ(action.Value(), Platform::Vector2(0, 0));
}

TEST_F(ActionFixture, UnknownActionFailsWithItsMessageAndSubscribesNothing) {
  KVInput::KVInputAction action(player, "Jump", KVInput::ActionType::Button);
  try {
    action.RegisterAction();
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No action Jump in input settings");
  }
  // Deregistering looks the name up as well, so it throws for an unknown action instead of doing
  // nothing.
  EXPECT_THROW(action.DeRegisterAction(), std::runtime_error);
  KVInput::KVInputAction orphan(nullptr, "Tap", KVInput::ActionType::Button);
  EXPECT_THROW(orphan.RegisterAction(), std::runtime_error);
}

TEST_F(ActionFixture, SubscribersSeeTheNewStateAndTheTimesAreUnscaled) {
  KVInput::KVInputAction action(player, "Tap", KVInput::ActionType::Button);
  action.RegisterAction();
  Subscriber started, performed, canceled;
  // The pointers must be set before the first event, since On reads the state through them.
  started.action = performed.action = canceled.action = &action;
  action.OnActionStarted.Add(&started, &Subscriber::On);
  action.OnActionPerformed.Add(&performed, &Subscriber::On);
  action.OnActionCanceled.Add(&canceled, &Subscriber::On);

  engine.RunFrames(4);  // 1 s of unscaled time
  // Before the first start, the elapsed time is the whole unscaled clock, as if the last start had
  // been at time 0.
  EXPECT_FLOAT_EQ(action.TimeSinceLastActionStarted(), static_cast<float>(Platform::Time::UnscaledTime()));
  Platform::Time::SetTimeScale(0.0f);  // pausing does not slow the action's clock
  input.QueuePointer(Platform::PointerPhase::Down, {0, 0});
  engine.RunFrame();
  EXPECT_EQ(started.states, std::vector<States>{States::Started});
  EXPECT_EQ(performed.states, std::vector<States>{States::Performed});
  EXPECT_FLOAT_EQ(action.TimeSinceLastActionStarted(), 0.0f);
  engine.RunFrames(2);
  // Two frames after the press give 2 * 0.25 = 0.5 s, although the time scale is 0. The release
  // frame below makes it 0.75 s.
  EXPECT_FLOAT_EQ(action.TimeSinceLastActionStarted(), 0.5f);
  input.QueuePointer(Platform::PointerPhase::Up, {0, 0});
  engine.RunFrame();
  // The scale is set through a static call rather than on this engine, so it is put back for the
  // tests that follow.
  Platform::Time::SetTimeScale(1.0f);
  EXPECT_EQ(canceled.states, std::vector<States>{States::Canceled});
  EXPECT_FLOAT_EQ(action.TimeSinceLastActionCanceled(), 0.0f);
  EXPECT_FLOAT_EQ(action.TimeSinceLastActionStarted(), 0.75f);
  // A button action never takes a value.
  EXPECT_EQ(action.Value(), Platform::Vector2(0, 0));

  action.DeRegisterAction();
  input.QueuePointer(Platform::PointerPhase::Down, {0, 0});
  engine.RunFrame();
  // The subscriber is still attached to the action, but the second press no longer reaches the
  // action, so the count stays at 1 from the first press.
  EXPECT_EQ(started.calls, 1);
}

TEST_F(ActionFixture, ValueActionsKeepTheLatestValue) {
  KVInput::KVInputAction action(player, "Move", KVInput::ActionType::Value);
  action.RegisterAction();
  input.QueueControl("<Gamepad>/leftStick", {0.25f, -0.5f});
  engine.RunFrame();
  EXPECT_EQ(action.Value(), Platform::Vector2(0.25f, -0.5f));
  // A stick back at zero counts as a release: the value follows it to (0, 0) and the state ends as
  // Canceled.
  input.QueueControl("<Gamepad>/leftStick", {0, 0});
  engine.RunFrame();
  EXPECT_EQ(action.Value(), Platform::Vector2(0, 0));
  EXPECT_EQ(action.State().CurrentState(), States::Canceled);
}

TEST_F(ActionFixture, ASubscriberAddedTwiceIsCalledTwiceUntilRemovedOnce) {
  KVInput::KVInputAction action(player, "Tap", KVInput::ActionType::Button);
  action.RegisterAction();
  Subscriber s;
  s.action = &action;
  action.OnActionPerformed.Add(&s, &Subscriber::On);
  action.OnActionPerformed.Add(&s, &Subscriber::On);
  // Triggering directly bypasses the input system, so the count depends on the subscriber list
  // alone: two entries give 2 calls, then removing one entry leaves one more call, 3 in total.
  action.TriggerActionPerformed({});
  EXPECT_EQ(s.calls, 2);
  action.OnActionPerformed.Remove(&s, &Subscriber::On);
  action.TriggerActionPerformed({});
  EXPECT_EQ(s.calls, 3);
}

namespace {
// An override receives the input system's calls: RegisterAction subscribes the virtual slots.
struct CountingAction : KVInput::KVInputAction {
  using KVInputAction::KVInputAction;
  int overridden = 0;
  void TriggerActionPerformed(const InputCallbackContext& c) override {
    ++overridden;
    // The base version is what notifies the action's subscribers, so an override has to pass the
    // call on.
    KVInputAction::TriggerActionPerformed(c);
  }
};
}  // namespace

TEST_F(ActionFixture, RegistrationSubscribesOverriddenTriggers) {
  CountingAction action(player, "Tap", KVInput::ActionType::Button);
  action.RegisterAction();
  input.QueuePointer(Platform::PointerPhase::Down, {0, 0});
  engine.RunFrame();
  EXPECT_EQ(action.overridden, 1);
  action.DeRegisterAction();
  // A count of 0 shows that deregistering removed the very slot that registering had added, even
  // with an override in place.
  EXPECT_EQ(player->FindAction("Tap")->performed.Count(), 0u);
}

TEST_F(ActionFixture, AnActionDestroyedWhileRegisteredLeavesNoSubscription) {
  {
    KVInput::KVInputAction action(player, "Tap", KVInput::ActionType::Button);
    action.RegisterAction();
    // A second registration adds a second subscription instead of replacing the first.
    action.RegisterAction();
    EXPECT_EQ(player->FindAction("Tap")->performed.Count(), 2u);
  }
  // The player's action outlives the block, so the destructor has to remove both subscriptions,
  // not just one.
  EXPECT_EQ(player->FindAction("Tap")->performed.Count(), 0u);
  input.QueuePointer(Platform::PointerPhase::Down, {0, 0});
  engine.RunFrame();  // would call into the destroyed action if it were still subscribed
}
