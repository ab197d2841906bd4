// The health text: the parent's damage reports, the followed health's hit delegate.

#include "tools/health/KVHealthText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/TextLabel.h"

namespace {

using Korvane::Engine::KVDamageTakenEvent;
using Korvane::Tools::KVHealthSource;
using Korvane::Tools::KVHealthText;

class FakeHealth : public KVHealthSource {
 public:
  // Changing it tells no one; a test invokes onHit afterwards, as a hit would.
  float hitPoints = 10.0f;
  HitDelegate onHit;
  float GetCurrentHealthPoints() const override { return hitPoints; }
  HitDelegate& GetHitDelegate() override { return onHit; }
};

class HealthTextTest : public ::testing::Test {
 protected:
  // A text on a child of the damaged object, or on an object of its own.
  KVHealthText& MakeText(bool withParent, bool followHealth) {
    Platform::SceneObject& o = engine.CreateSceneObject("text");
    if (withParent) o.GetTransform().SetParent(&block.GetTransform(), false);
    label = &o.AddComponent<Platform::TextLabel>();
    // Set up before it is attached, so the flag and the health are in place when the component is
    // enabled.
    auto text = std::make_unique<KVHealthText>();
    text->ShouldSubscribeToHealth = followHealth;
    text->HealthRef = &health;
    return static_cast<KVHealthText&>(o.AddComponent(std::move(text), Platform::TypeIdOf<KVHealthText>()));
  }
  // The event is raised globally, not sent to one text, so the text has to pick out its own
  // parent's reports.
  void Report(Platform::SceneObject& object, float current) {
    KVDamageTakenEvent::Trigger({}, &object, {}, current, 1.0f, current + 1.0f, 10.0f);
  }

  Platform::Engine engine;
  // Declaration order matters: the engine must exist before block, and block before health.
  Platform::SceneObject& block = engine.CreateSceneObject("block");
  FakeHealth& health = block.AddComponent<FakeHealth>();
  Platform::TextLabel* label = nullptr;
};

TEST_F(HealthTextTest, ShowsTheParentsHitPointsTruncatedTowardZero) {
  MakeText(true, false);
  engine.RunFrame();
  EXPECT_EQ(label->GetText(), "10");
  // Rounding down would give -5 for -4.7. 3.0e10 does not fit an int, where a plain cast is
  // undefined, so the largest int is expected.
  const struct {
    float current;
    const char* shown;
  } cases[] = {{7.9f, "7"}, {-4.7f, "-4"}, {0.0f, "0"}, {3.0e10f, "2147483647"}};
  for (const auto& c : cases) {
    Report(block, c.current);
    EXPECT_EQ(label->GetText(), c.shown) << c.current;
  }
  // A report about another object leaves the label as it was.
  Report(engine.CreateSceneObject("other"), 1.0f);
  EXPECT_EQ(label->GetText(), "2147483647");
}

TEST_F(HealthTextTest, TextWithoutAParentFollowsOnlyTheHitDelegate) {
  // This object has no parent and the text gets no HealthRef, so it must find the health beside it
  // on the same object.
  Platform::SceneObject& lonely = engine.CreateSceneObject("lonely");
  FakeHealth& own = lonely.AddComponent<FakeHealth>();
  own.hitPoints = 5.0f;
  Platform::TextLabel& ownLabel = lonely.AddComponent<Platform::TextLabel>();
  auto made = std::make_unique<KVHealthText>();
  made->ShouldSubscribeToHealth = true;
  auto& text =
      static_cast<KVHealthText&>(lonely.AddComponent(std::move(made), Platform::TypeIdOf<KVHealthText>()));
  engine.RunFrame();
  EXPECT_EQ(text.HealthRef.Get(), &own);
  EXPECT_EQ(text.OwnerId, -1);
  EXPECT_EQ(ownLabel.GetText(), "5");

  Report(lonely, 3.0f);  // no parent: no report matches
  EXPECT_EQ(ownLabel.GetText(), "5");
  own.hitPoints = 2.0f;
  // The label must show the 2 read from the health, not the 3 passed to the delegate.
  own.onHit.Invoke(3.0f, 0.0f);
  EXPECT_EQ(ownLabel.GetText(), "2");
}

TEST_F(HealthTextTest, FollowedHealthIsLetGoWhenDisabled) {
  KVHealthText& text = MakeText(true, true);
  engine.RunFrame();
  EXPECT_EQ(text.HealthRef.Get(), &health);
  health.hitPoints = -3.0f;
  health.onHit.Invoke(13.0f, 0.0f);
  EXPECT_EQ(label->GetText(), "-3");
  EXPECT_EQ(health.onHit.Count(), 1u);

  text.SetEnabled(false);
  EXPECT_EQ(health.onHit.Count(), 0u);
  // Each enable must add one subscription and each disable take it away; a leftover one would make
  // the count 2 or more.
  text.SetEnabled(true);
  text.SetEnabled(false);
  text.SetEnabled(true);
  EXPECT_EQ(health.onHit.Count(), 1u) << "followed once, however often enabled";
}

}  // namespace
