/*
 * Checks a state machine over an enumeration: which changes it accepts, which current and previous
 * state it reports afterwards, and how a change reaches observers through a local callback and a
 * bus event. A Watch hooks the callback and copies both states while it runs, whereas an
 * EventRecorder gathers the bus events of one enumeration type. The tests drive the machine with
 * ChangeState and RestorePreviousState, then compare those records with the machine itself.
 * Recorders are created before the machine, so they are already listening at its first change.
 */
#include "core/state/KVStateMachine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Engine.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Tools::KVStateChangeEvent;
using Korvane::Tools::KVStateMachine;

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
enum class Weather { Sun = 0, Rain = 1 };

struct Transition {
  Mood newState;
  Mood previousState;
  bool operator==(const Transition&) const = default;
};

// Records callbacks and bus events of one machine, in the order they happened.
struct Watch {
  explicit Watch(KVStateMachine<Mood>& machine) : _machine(machine) {
    // The lambda captures this and Watch never removes it, so a Watch must keep its address and
    // live until the machine's last change. The tests declare it after the machine and make no
    // change once it is gone.
    machine.OnStateChange.Add([this] {
      journal.push_back('c');
      // Both states are read from the machine rather than passed in, so the record also proves
      // that they are updated before the callback runs.
      callbacks.push_back({_machine.CurrentState(), _machine.PreviousState()});
    });
  }
  std::vector<char> journal;
  std::vector<Transition> callbacks;

 private:
  KVStateMachine<Mood>& _machine;
};

TEST(KVStateMachine, StartsInValueZeroAndIgnoresAChangeToIt) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  KVStateMachine<Mood> machine(nullptr, true);
  Watch watch(machine);
  EXPECT_EQ(machine.CurrentState(), Mood::Calm);
  EXPECT_EQ(machine.PreviousState(), Mood::Calm);
  machine.ChangeState(Mood::Calm);
  EXPECT_TRUE(watch.callbacks.empty());
  EXPECT_TRUE(events.events.empty());
}

TEST(KVStateMachine, ChangeChangeRestoreEndsWithBothStatesOnTheFirst) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  KVStateMachine<Mood> machine(nullptr, true);
  Watch watch(machine);
  machine.ChangeState(Mood::Angry);
  machine.ChangeState(Mood::Sleepy);
  // Restoring does not swap the two states. Before it the pair is Sleepy/Angry; afterwards current
  // becomes Angry and previous stays Angry, which is the third expected transition.
  machine.RestorePreviousState();
  EXPECT_EQ(machine.CurrentState(), Mood::Angry);
  EXPECT_EQ(machine.PreviousState(), Mood::Angry);
  const std::vector<Transition> expected{
      {Mood::Angry, Mood::Calm}, {Mood::Sleepy, Mood::Angry}, {Mood::Angry, Mood::Angry}};
  EXPECT_EQ(watch.callbacks, expected);
  ASSERT_EQ(events.events.size(), 3u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events.events[i].NewState, expected[i].newState);
    EXPECT_EQ(events.events[i].PreviousState, expected[i].previousState);
    EXPECT_EQ(events.events[i].TargetStateMachine, &machine);
  }
}

TEST(KVStateMachine, EventsCarryTheMachinesTarget) {
  Platform::Engine engine;
  Platform::SceneObject& owner = engine.CreateSceneObject("owner");
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  KVStateMachine<Mood> machine(&owner, true);
  machine.ChangeState(Mood::Sleepy);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].Target.Get(), &owner);
}

TEST(KVStateMachine, KeptEventLetsGoOfTheMachineOnceItIsGone) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  {
    // The inner scope destroys the machine while the recorder still holds its event, whose
    // reference must then turn empty instead of dangling.
    KVStateMachine<Mood> machine(nullptr, true);
    machine.ChangeState(Mood::Angry);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].TargetStateMachine->CurrentState(), Mood::Angry);
  }
  EXPECT_TRUE(events.events[0].TargetStateMachine.IsEmpty());
}

TEST(KVStateMachine, RestoreTwiceCountsAsTwoChanges) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  KVStateMachine<Mood> machine(nullptr, true);
  Watch watch(machine);
  machine.ChangeState(Mood::Angry);
  machine.RestorePreviousState();
  // The first restore already left Calm/Calm, so this one alters neither state but still notifies,
  // unlike ChangeState to the current state: one change plus two restores give 3.
  machine.RestorePreviousState();
  EXPECT_EQ(watch.callbacks.size(), 3u);
  EXPECT_EQ(events.events.size(), 3u);
  EXPECT_EQ(machine.CurrentState(), Mood::Calm);
}

TEST(KVStateMachine, WithoutTriggerEventsOnlyTheCallbackRuns) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> events;
  KVStateMachine<Mood> machine(nullptr, false);
  Watch watch(machine);
  machine.ChangeState(Mood::Sleepy);
  EXPECT_EQ(watch.callbacks.size(), 1u);
  EXPECT_TRUE(events.events.empty());
  machine.SetTriggerEvents(true);
  // Just one event is expected in total: the change made while events were off is not sent later.
  machine.ChangeState(Mood::Angry);
  EXPECT_EQ(events.events.size(), 1u);
}

// The callback must already have run when subscribers of the bus event look at the machine.
class OrderProbe : public Korvane::Tools::KVEventListener<KVStateChangeEvent<Mood>> {
 public:
  explicit OrderProbe(std::vector<char>& journal) : _journal(journal) {
    Korvane::Tools::EventRegister::KVEventStartListening<KVStateChangeEvent<Mood>>(this);
  }
  ~OrderProbe() override {
    Korvane::Tools::EventRegister::KVEventStopListening<KVStateChangeEvent<Mood>>(this);
  }
  void OnKVEvent(KVStateChangeEvent<Mood>) override { _journal.push_back('e'); }

 private:
  std::vector<char>& _journal;
};

TEST(KVStateMachine, LocalCallbackRunsBeforeTheBusEvent) {
  KVStateMachine<Mood> machine(nullptr, true);
  Watch watch(machine);
  // The probe writes 'e' into the journal where the Watch writes 'c', which gives one common
  // order. Declared after the Watch, it stops listening before the journal is destroyed.
  OrderProbe probe(watch.journal);
  machine.ChangeState(Mood::Angry);
  EXPECT_EQ(watch.journal, (std::vector<char>{'c', 'e'}));
}

TEST(KVStateMachine, MachinesOverDifferentEnumerationsRaiseDifferentTypes) {
  TestSupport::EventRecorder<KVStateChangeEvent<Mood>> moods;
  TestSupport::EventRecorder<KVStateChangeEvent<Weather>> weathers;
  KVStateMachine<Mood> mood(nullptr, true);
  KVStateMachine<Weather> weather(nullptr, true);
  weather.ChangeState(Weather::Rain);
  EXPECT_TRUE(moods.events.empty());
  ASSERT_EQ(weathers.events.size(), 1u);
  EXPECT_EQ(weathers.events[0].NewState, Weather::Rain);
  mood.ChangeState(Mood::Sleepy);
  EXPECT_EQ(moods.events.size(), 1u);
  EXPECT_EQ(weathers.events.size(), 1u);
}

}  // namespace
