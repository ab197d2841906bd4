// Ref handles, multicast delegates and seeded random numbers.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Writes its name and the value, such as a1, so the log shows who was called and in what order.
// The log is not owned and must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnEvent(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Delegate, CallsInOrderAddedAndTwiceWhenAddedTwice) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Delegate<int> d;
  d.Add(&a, &Listener::OnEvent);
  d.Add(&b, &Listener::OnEvent);
  d.Add(&a, &Listener::OnEvent);
  d.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Delegate, RemovesByIdentityAndIgnoresUnknownHandlers) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, never{&log, "n"};
  Delegate<int> d;
  d.Add(&a, &Listener::OnEvent);
  // A lambda has no object and method to be matched by, so the token is what removes it later.
  auto token = d.Add([&](int v) { log.push_back("l" + std::to_string(v)); });
  d.Add(&b, &Listener::OnEvent);
  d.Add(&a, &Listener::OnEvent);
  d.Remove(&never, &Listener::OnEvent);  // never added: nothing happens
  d.Remove(Delegate<int>::Token{999});
  // a was added first and last; dropping the last one leaves a2 ahead of b2 in the log.
  d.Remove(&a, &Listener::OnEvent);  // the last one added
  d.Remove(token);
  d.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
  EXPECT_EQ(d.Count(), 2u);
}

TEST(Delegate, CallWalksTheListAsItWasWhenItBegan) {
  std::vector<std::string> log;
  Delegate<> d;
  // Declared ahead of the first handler, which captures it by reference; the real token is known
  // only once the second handler has been added.
  Delegate<>::Token second = 0;
  d.Add([&] {
    log.push_back("first");
    d.Remove(second);                        // still called in this call
    d.Add([&] { log.push_back("added"); });  // called from the next call on
  });
  second = d.Add([&] { log.push_back("second"); });
  d.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  d.Invoke();
  // The first handler runs again here: its removal finds nothing, and the further handler it adds
  // has to wait for the next call.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Delegate, AListGrownPastItsFirstRoomOutlivesADelegateEndedMidCall) {
  std::vector<std::string> log;
  auto* d = new Delegate<int>;
  for (int i = 0; i < 5; ++i) {
    d->Add([&log, i](int v) { log.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    // This handler comes fourth, after 0, 1 and 2, so 3 and 4 are called when the delegate is
    // already gone. It is also the only delete, so the test must not free d itself.
    if (i == 2) d->Add([&d](int) { delete d; });  // its owner goes while the call walks the list
  }
  d->Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"0:7", "1:7", "2:7", "3:7", "4:7"}));
}

TEST(Ref, EmptiesWhenObjectIsFreedAndComparesByTarget) {
  Engine engine;
  struct Part : Component {};
  auto& obj = engine.CreateSceneObject("A");
  auto& part = obj.AddComponent<Part>();
  Ref<SceneObject> objRef(obj);
  Ref<Part> partRef(part);
  // A handle to a derived type converts to one for its base, and the two compare equal because
  // they share a target.
  Ref<Component> asBase = partRef;
  EXPECT_TRUE(objRef);
  EXPECT_EQ(partRef.Get(), &part);
  EXPECT_TRUE(asBase == partRef);
  EXPECT_FALSE(partRef == Ref<Part>());
  // Destroy only marks the object; it is freed during RunFrame, after which obj and part must not
  // be touched.
  engine.Destroy(obj);
  EXPECT_TRUE(objRef);  // lives until the end of the frame
  EXPECT_TRUE(obj.IsDestroyed());
  engine.RunFrame();
  EXPECT_FALSE(objRef);
  // The component goes with its object, so its handle empties too.
  EXPECT_EQ(partRef.Get(), nullptr);
  EXPECT_TRUE(partRef == nullptr);
  EXPECT_TRUE(partRef == Ref<Part>());
  // A new object reusing the freed slot is not reached through the old handle.
  auto& again = engine.CreateSceneObject("B");
  EXPECT_FALSE(objRef);
  EXPECT_NE(again.GetId(), 0);
}

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
  Random::SetSeed(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::NextUInt());
  Random::SetSeed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);
  // Pinned values: the generator is our own, so these hold on every platform.
  Random::SetSeed(1);
  EXPECT_EQ(Random::NextUInt(), 1695105466u);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 360);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 360);
    seen.insert(v);
    float f = Random::Range(1.0f, 7.0f);
    ASSERT_GE(f, 1.0f);
    // The float range may return its upper end, whereas the integer range above stops short of it.
    ASSERT_LE(f, 7.0f);
  }
  // 2000 draws over 360 values average more than five each, so over 300 different ones is an easy
  // mark for an even spread.
  EXPECT_GT(seen.size(), 300u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed range gives its lower argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

}  // namespace
}  // namespace Platform
