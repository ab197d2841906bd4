/*
 * Exercises the static subscriber lists behind KVEventManager: who gets a record, in what order,
 * and what happens when a handler changes the list while a delivery is running. Named probes
 * append "name:value" to one shared journal, so a single vector comparison checks both the
 * receivers and their order. The lists outlive each test, which is why the fixture unsubscribes
 * its probes at teardown and other listeners unsubscribe before they leave scope. The later tests
 * use the engine's own record types, whose static Trigger functions fill a shared record and raise
 * it through the same lists.
 */
#include "core/events/KVEventManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/events/CharacterGroupEvent.h"
#include "core/events/ControlsModeEvent.h"
#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "core/events/GamePointsEvent.h"
#include "core/events/KVGameEvent.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Tools::EventRegister;
using Korvane::Tools::KVEventListener;
using Korvane::Tools::KVEventListenerBase;
using Korvane::Tools::KVEventManager;
using Korvane::Tools::KVEventTypeOf;

// A record type private to these tests, so no other subscriber can interfere.
struct Ping {
  int value = 0;
};
// A second record type, needed to show that subscriptions are kept per type.
struct Pong {
  int value = 0;
};

// Logs its name and the received value into a shared journal, then runs an optional action.
class Probe : public KVEventListener<Ping> {
 public:
  // The journal is held by reference, so it must outlive the probe.
  Probe(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
  void OnKVEvent(Ping eventType) override {
    // The entry is written before the action runs, so a nested delivery started by the action
    // shows up behind it: "a:1" comes before "a:99".
    _journal.push_back(_name + ":" + std::to_string(eventType.value));
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string _name;
  std::vector<std::string>& _journal;
};

// Clears every subscriber the test left behind, so one failing test cannot poison the next.
class EventBusTest : public ::testing::Test {
 public:
  void TearDown() override {
    // Removing a probe that is not subscribed does nothing, so all four can be passed whatever the
    // test did with them.
    for (Probe* probe : {&a, &b, &c, &d}) KVEventManager::RemoveListener<Ping>(probe);
    // Also fails if some other Ping subscriber is still registered, which would otherwise disturb
    // the counts in later tests.
    EXPECT_EQ(KVEventManager::SubscriberCount<Ping>(), 0u);
  }
  // Declared before the probes that refer to it, so it is constructed first and destroyed last.
  std::vector<std::string> journal;
  // Public because the lambdas in the WalkCase table are written outside the fixture and reach the
  // probes through an EventBusTest reference.
  Probe a{"a", journal}, b{"b", journal}, c{"c", journal}, d{"d", journal};
};

TEST_F(EventBusTest, SubscribersAreCalledInSubscriptionOrderWithTheRecord) {
  // The order b, a, c differs from the order of names and of declaration, so a list sorted by
  // either would fail the check.
  KVEventManager::AddListener<Ping>(&b);
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::AddListener<Ping>(&c);
  KVEventManager::TriggerEvent(Ping{7});
  EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST_F(EventBusTest, SecondSubscriptionIsIgnoredAndKeepsTheFirstPosition) {
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::AddListener<Ping>(&b);
  // A duplicate entry would give a:1, b:1, a:1, and moving a to the back would give b:1, a:1; the
  // expected journal rules out both.
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::TriggerEvent(Ping{1});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));

  // One removal must be enough after two subscriptions, because the second one left no entry or
  // count behind.
  KVEventManager::RemoveListener<Ping>(&a);
  EXPECT_FALSE(KVEventManager::SubscriptionExists<Ping>(&a));
  journal.clear();
  KVEventManager::TriggerEvent(Ping{2});
  EXPECT_EQ(journal, (std::vector<std::string>{"b:2"}));
}

TEST_F(EventBusTest, RemovingTheLastSubscriberRemovesTheTypesEntry) {
  // Subscribes through EventRegister and checks through KVEventManager, so both must work on the
  // same list.
  EventRegister::KVEventStartListening<Ping>(&a);
  EXPECT_TRUE(KVEventManager::SubscriptionExists(KVEventTypeOf<Ping>(), &a));
  EventRegister::KVEventStopListening<Ping>(&a);
  EXPECT_FALSE(KVEventManager::SubscriptionExists(KVEventTypeOf<Ping>(), &a));
  EXPECT_EQ(KVEventManager::SubscriberCount<Ping>(), 0u);
  // With no subscribers left for the type, triggering is a plain no-op.
  KVEventManager::TriggerEvent(Ping{3});
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusTest, RemovingWhatWasNeverSubscribedChangesNothing) {
  KVEventManager::RemoveListener<Ping>(&a);  // type without subscribers
  KVEventManager::AddListener<Ping>(&b);
  KVEventManager::RemoveListener<Ping>(&a);  // type with subscribers, a not among them
  KVEventManager::TriggerEvent(Ping{4});
  EXPECT_EQ(journal, (std::vector<std::string>{"b:4"}));
  // A null listener is ignored: the count stays at 1, which is b alone.
  KVEventManager::AddListener<Ping>(nullptr);
  EXPECT_EQ(KVEventManager::SubscriberCount<Ping>(), 1u);
}

TEST_F(EventBusTest, ListenerSubscribedDuringTheWalkReceivesTheSameEvent) {
  // c joins behind b while a is being served. The walk must therefore look at the current end of
  // the list, not at a length taken when it started.
  a.action = [&] { KVEventManager::AddListener<Ping>(&c); };
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::AddListener<Ping>(&b);
  KVEventManager::TriggerEvent(Ping{5});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5", "c:5"}));
}

// What a listener does to the list during a delivery: every listener still subscribed when its turn
// comes gets the event exactly once; the next event sees the order the changes left.
struct WalkCase {
  // Used as the failure message and as the source of the test's name, so two cases must still
  // differ once spaces and punctuation are dropped.
  const char* what;
  std::function<void(EventBusTest&)> arrange;  // sets the actions; a, b, c, d are subscribed in order
  // Journal expected for Ping{1}, during which the actions change the list; `next` is the one for
  // Ping{2}, sent after the actions are cleared.
  std::vector<std::string> first;
  std::vector<std::string> next;
};
// GoogleTest finds this overload by argument-dependent lookup; without it, a failing case would be
// printed as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out) {
  *out << c.what;
}

// Runs one table row: set the actions, subscribe all four probes, deliver once with changes and
// once without.
class DeliveryWalkTest : public EventBusTest, public ::testing::WithParamInterface<WalkCase> {
 public:
  void Run() {
    GetParam().arrange(*this);
    for (Probe* p : {&a, &b, &c, &d}) KVEventManager::AddListener<Ping>(p);
    KVEventManager::TriggerEvent(Ping{1});
    EXPECT_EQ(journal, GetParam().first) << GetParam().what;
    journal.clear();
    // With the actions gone, the second delivery changes nothing and simply shows the order that
    // the first one left.
    for (Probe* p : {&a, &b, &c, &d}) p->action = nullptr;
    KVEventManager::TriggerEvent(Ping{2});
    EXPECT_EQ(journal, GetParam().next) << GetParam().what;
  }
};

TEST_P(DeliveryWalkTest, EveryoneStillSubscribedGetsItOnce) {
  Run();
}

// Removing an entry shifts the later ones forward. When a, at index 0, removes itself, b moves to
// index 0, and a walk that simply went on to index 1 would skip it; the first two cases catch
// that.
INSTANTIATE_TEST_SUITE_P(
    Changes, DeliveryWalkTest,
    ::testing::Values(
        WalkCase{"a unsubscribes itself",
                 [](EventBusTest& f) { f.a.action = [&f] { KVEventManager::RemoveListener<Ping>(&f.a); }; },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"b:2", "c:2", "d:2"}},
        WalkCase{"b unsubscribes the earlier a",
                 [](EventBusTest& f) { f.b.action = [&f] { KVEventManager::RemoveListener<Ping>(&f.a); }; },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"b:2", "c:2", "d:2"}},
        WalkCase{"b unsubscribes the later c",
                 [](EventBusTest& f) { f.b.action = [&f] { KVEventManager::RemoveListener<Ping>(&f.c); }; },
                 {"a:1", "b:1", "d:1"},
                 {"a:2", "b:2", "d:2"}},
        WalkCase{"a unsubscribes and subscribes itself again",
                 [](EventBusTest& f) {
                   // a goes from the front to behind d. It has already had Ping{1}, so meeting it
                   // again at the end must not log a second a:1.
                   f.a.action = [&f] {
                     KVEventManager::RemoveListener<Ping>(&f.a);
                     KVEventManager::AddListener<Ping>(&f.a);
                   };
                 },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"b:2", "c:2", "d:2", "a:2"}},
        WalkCase{"c takes b out and puts it back at the end",
                 [](EventBusTest& f) {
                   // Here the listener that moves is neither the running one nor one still
                   // waiting: b was served before c, so its new place at the end must not earn it
                   // a repeat.
                   f.c.action = [&f] {
                     KVEventManager::RemoveListener<Ping>(&f.b);
                     KVEventManager::AddListener<Ping>(&f.b);
                   };
                 },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"a:2", "c:2", "d:2", "b:2"}},
        WalkCase{"a takes the later d out and back: d is new at the end, still due",
                 [](EventBusTest& f) {
                   // d was last already, so taking it out and back leaves the order unchanged. It
                   // had not been served yet, so it still gets its one d:1.
                   f.a.action = [&f] {
                     KVEventManager::RemoveListener<Ping>(&f.d);
                     KVEventManager::AddListener<Ping>(&f.d);
                   };
                 },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"a:2", "b:2", "c:2", "d:2"}},
        WalkCase{"a takes the later d out, and c, past d's old place, puts it back",
                 [](EventBusTest& f) {
                   // d is absent while b is served and returns during c's turn. Having once been
                   // removed must not count as having been served.
                   f.a.action = [&f] { KVEventManager::RemoveListener<Ping>(&f.d); };
                   f.c.action = [&f] { KVEventManager::AddListener<Ping>(&f.d); };
                 },
                 {"a:1", "b:1", "c:1", "d:1"},
                 {"a:2", "b:2", "c:2", "d:2"}},
        WalkCase{"a nests a delivery in which b re-subscribes itself",
                 [](EventBusTest& f) {
                   f.a.action = [&f] {
                     f.a.action = nullptr;
                     f.b.action = [&f] {
                       f.b.action = nullptr;
                       KVEventManager::RemoveListener<Ping>(&f.b);
                       KVEventManager::AddListener<Ping>(&f.b);
                     };
                     // Inside a:1, the nested Ping{9} serves a, then b, which moves itself behind
                     // d, then c and d; b is not served twice. The outer walk then resumes with
                     // c:1 and d:1 and reaches b at its new place, since b had not yet received
                     // Ping{1}.
                     KVEventManager::TriggerEvent(Ping{9});
                   };
                 },
                 {"a:1", "a:9", "b:9", "c:9", "d:9", "c:1", "d:1", "b:1"},
                 {"a:2", "c:2", "d:2", "b:2"}}),
    [](const ::testing::TestParamInfo<WalkCase>& p) {
      // "a unsubscribes itself" is named AUnsubscribesItself.
      std::string name;
      bool upper = true;
      for (const char* c = p.param.what; *c != '\0'; ++c) {
        // GoogleTest accepts only letters, digits and underscores in these names, so everything
        // else is dropped and the next character is capitalised: "past d's old" becomes PastDSOld.
        // The cast is needed because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
      }
      return name;
    });

TEST_F(EventBusTest, LastSubscriberUnsubscribingEverybodyEndsTheWalkSafely) {
  // b runs last and empties the list under the walk, which must then stop without touching the
  // entries that are gone.
  b.action = [&] {
    KVEventManager::RemoveListener<Ping>(&a);
    KVEventManager::RemoveListener<Ping>(&b);
  };
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::AddListener<Ping>(&b);
  KVEventManager::TriggerEvent(Ping{8});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:8", "b:8"}));
  EXPECT_EQ(KVEventManager::SubscriberCount<Ping>(), 0u);
}

TEST_F(EventBusTest, NestedEventsAreDeliveredDepthFirstWithoutChangingTheOuterRecord) {
  bool nested = false;
  a.action = [&] {
    // a also receives the nested Ping{99}; without this flag it would trigger another one each
    // time and never return.
    if (nested) return;
    nested = true;
    KVEventManager::TriggerEvent(Ping{99});
  };
  KVEventManager::AddListener<Ping>(&a);
  KVEventManager::AddListener<Ping>(&b);
  KVEventManager::TriggerEvent(Ping{1});
  // b gets 99 before 1 because the nested delivery finishes inside a's turn, and the outer one
  // still carries its own value afterwards.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:99", "b:99", "b:1"}));
}

// One object listening to two types has one identity, seen through either interface.
class TwoTypeListener : public KVEventListener<Ping>, public KVEventListener<Pong> {
 public:
  void OnKVEvent(Ping eventType) override { pings.push_back(eventType.value); }
  void OnKVEvent(Pong eventType) override { pongs.push_back(eventType.value); }
  std::vector<int> pings, pongs;
};

TEST_F(EventBusTest, ListenerOfSeveralTypesIsOneSubscriberPerType) {
  TwoTypeListener listener;
  // This conversion is unambiguous only while both listener interfaces share one base subobject,
  // whose address identifies the listener for either type.
  const KVEventListenerBase* identity = &listener;
  EventRegister::KVEventStartListening<Ping>(&listener);
  EXPECT_TRUE(KVEventManager::SubscriptionExists(KVEventTypeOf<Ping>(), identity));
  EXPECT_FALSE(KVEventManager::SubscriptionExists(KVEventTypeOf<Pong>(), identity));
  EventRegister::KVEventStartListening<Pong>(&listener);
  KVEventManager::TriggerEvent(Ping{1});
  KVEventManager::TriggerEvent(Pong{2});
  EXPECT_EQ(listener.pings, std::vector<int>{1});
  EXPECT_EQ(listener.pongs, std::vector<int>{2});
  // The listener is a local object that TearDown knows nothing about, so both subscriptions must
  // end before it is destroyed.
  EventRegister::KVEventStopListening<Ping>(&listener);
  EventRegister::KVEventStopListening<Pong>(&listener);
  EXPECT_FALSE(KVEventManager::SubscriptionExists(KVEventTypeOf<Pong>(), identity));
  EXPECT_NE(KVEventTypeOf<Ping>(), KVEventTypeOf<Pong>());
}

TEST(EventRecords, TriggerRaisesACopyOfTheSharedRecord) {
  using namespace Korvane::Engine;
  // The recorders must exist before the triggers run, since no separate subscribe call follows.
  TestSupport::EventRecorder<GameEvent> games;
  TestSupport::EventRecorder<GamePointsEvent> points;
  TestSupport::EventRecorder<ControlsModeEvent> modes;
  TestSupport::EventRecorder<CharacterGroupEvent> groups;
  TestSupport::EventRecorder<Korvane::Tools::KVGameEvent> named;

  GameEvent::Trigger(GameEventTypes::ArtComplete);
  GamePointsEvent::Trigger(PointsMethods::Remove, 42);
  ControlsModeEvent::Trigger(InputModes::Desktop);
  CharacterGroupEvent::Trigger(CharacterGroupEventTypes::Lost, 3);
  Korvane::Tools::KVGameEvent::Trigger("Boss");

  // Asserts the size first, because indexing an empty vector would be undefined behaviour.
  ASSERT_EQ(games.events.size(), 1u);
  EXPECT_EQ(games.events[0].EventType, GameEventTypes::ArtComplete);
  ASSERT_EQ(points.events.size(), 1u);
  EXPECT_EQ(points.events[0].PointsMethod, PointsMethods::Remove);
  EXPECT_EQ(points.events[0].Points, 42);
  // The static record keeps the values of the last trigger, while the recorder holds its own copy.
  EXPECT_EQ(GamePointsEvent::e.Points, 42);
  ASSERT_EQ(modes.events.size(), 1u);
  EXPECT_EQ(modes.events[0].InputMode, InputModes::Desktop);
  ASSERT_EQ(groups.events.size(), 1u);
  EXPECT_EQ(groups.events[0].EventType, CharacterGroupEventTypes::Lost);
  EXPECT_EQ(groups.events[0].GroupID, 3);
  ASSERT_EQ(named.events.size(), 1u);
  EXPECT_EQ(named.events[0].EventName, "Boss");
}

// A handler that triggers the same record type rewrites the shared `e`; later subscribers of the outer
// dispatch must still see the outer values.
class Retrigger : public KVEventListener<Korvane::Engine::GamePointsEvent> {
 public:
  void OnKVEvent(Korvane::Engine::GamePointsEvent eventType) override {
    // Reacts only to the outer event; the nested one carries 2, so the recursion ends after one
    // level.
    if (eventType.Points == 1)
      Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Set, 2);
  }
};

TEST(EventRecords, NestedTriggerOfTheSameTypeLeavesOuterSubscribersTheirRecord) {
  using namespace Korvane::Engine;
  Retrigger first;
  // Subscribed ahead of the recorder, so the nested trigger rewrites the shared record before the
  // recorder has seen the outer event.
  EventRegister::KVEventStartListening<GamePointsEvent>(&first);
  TestSupport::EventRecorder<GamePointsEvent> later;
  GamePointsEvent::Trigger(PointsMethods::Add, 1);
  EventRegister::KVEventStopListening<GamePointsEvent>(&first);
  ASSERT_EQ(later.events.size(), 2u);
  EXPECT_EQ(later.events[0].Points, 2);  // the nested event, delivered depth first
  EXPECT_EQ(later.events[1].Points, 1);
  EXPECT_EQ(later.events[1].PointsMethod, PointsMethods::Add);
}

}  // namespace
