/*
 * Calls DamageOnTouch directly, without a physics world, and checks which delegates run, in which
 * order, and how many hit points the target and the damager lose. The fixture supplies one ball
 * whose damager targets kBlockLayer; blocks and the engine come from HealthTest. A test sets up
 * its blocks, runs a frame so that their Health starts, attaches watches and then calls Colliding.
 * DamagerWatch shows the damager's side and HealthWatch the target's, and the two can differ for
 * the same contact.
 */
#include "engine/health/DamageOnTouch.h"

#include <gtest/gtest.h>

#include "HealthFixture.h"

namespace HealthTests {
namespace {

using Korvane::Engine::DamageOnTouch;
using Korvane::Engine::Health;

constexpr int kBlockLayer = 8;

// Records the damager's delegate calls, in order.
struct DamagerWatch {
  // The handlers capture this, so a watch must not be copied or moved, and must outlive every call
  // of the delegates it is attached to.
  explicit DamagerWatch(DamageOnTouch& d) {
    d.OnHitAnyThing.Add([this] { journal.push_back("any"); });
    d.OnHit.Add([this] { journal.push_back("hit"); });
    d.OnHitDamageable.Add([this] { journal.push_back("damageable"); });
    d.OnHitNonDamageable.Add([this] { journal.push_back("nondamageable"); });
    d.OnKill.Add([this] { journal.push_back("kill"); });
  }
  std::vector<std::string> journal;
};

class DamageOnTouchTest : public HealthTest {
 protected:
  void SetUp() override {
    // The ball gets no Health of its own, so its contacts cost it nothing; the self-damage tests
    // build a second damager that has one.
    ballObject = &engine.CreateSceneObject("ball");
    ball = &ballObject->AddComponent<DamageOnTouch>();
    ball->TargetLayerMask = 1u << kBlockLayer;
    ball->DamageCaused = 2;
  }
  Health& Block(int hitPoints) {
    Health& health = MakeBlock();
    // Callers run a frame afterwards, so that the Health starts and takes over this value.
    health.InitialHealth = hitPoints;
    health.GetSceneObject().SetLayer(kBlockLayer);
    return health;
  }
  Platform::SceneObject* ballObject = nullptr;
  DamageOnTouch* ball = nullptr;
};

// The rows follow the order of the checks: "any" comes before the layer test, "hit" after it, and
// the last step depends on the Health. A target already at 0 gets neither of the last two calls,
// and a disabled Health counts as none.
TEST_F(DamageOnTouchTest, ContactDecisionTable) {
  struct Case {
    const char* name;
    int layer;
    bool withHealth;
    int hitPoints;
    std::vector<std::string> expected;
    bool healthEnabled = true;
  } cases[] = {
      {"outside the target layers", 3, true, 5, {"any"}},
      {"living target", kBlockLayer, true, 5, {"any", "hit", "damageable"}},
      {"target at 0 hit points", kBlockLayer, true, 0, {"any", "hit"}},
      {"target without health", kBlockLayer, false, 0, {"any", "hit", "nondamageable"}},
      {"target with a disabled health", kBlockLayer, true, 5, {"any", "hit", "nondamageable"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::SceneObject& target = engine.CreateSceneObject(c.name);
    target.SetLayer(c.layer);
    Health* health = c.withHealth ? &target.AddComponent<Health>() : nullptr;
    engine.RunFrame();
    if (health) {
      health->SetEnabled(c.healthEnabled);
      // Written after the frame above, because starting the Health sets its hit points and would
      // overwrite the row's value.
      health->CurrentHealth = c.hitPoints;
    }
    DamagerWatch watch(*ball);
    ball->Colliding(target);
    EXPECT_EQ(watch.journal, c.expected);
    if (health && c.hitPoints > 0 && c.layer == kBlockLayer) {
      // An enabled Health goes from 5 to 3; a disabled one keeps its 5.
      EXPECT_EQ(health->CurrentHealth, c.healthEnabled ? c.hitPoints - 2 : c.hitPoints);
    }
    // The next case watches afresh.
    for (auto* d : {&ball->OnHitAnyThing, &ball->OnHit, &ball->OnHitDamageable, &ball->OnHitNonDamageable}) {
      // These handlers point at this round's watch, which dies with the loop body, so they are
      // removed before the next row calls Colliding.
      d->Clear();
    }
  }
}

TEST_F(DamageOnTouchTest, IgnoredObjectsAndLayersCauseNoCallAtAll) {
  Health& block = Block(5);
  engine.RunFrame();
  DamagerWatch watch(*ball);
  // Ignoring counts its entries: added twice and removed once, the block is still on the list for
  // the first contact.
  ball->IgnoreGameObject(block.GetSceneObject());
  ball->IgnoreGameObject(block.GetSceneObject());
  ball->StopIgnoringObject(block.GetSceneObject());
  ball->Colliding(block.GetSceneObject());  // still ignored once
  // Empties the list, so that the second contact can be stopped by the layer alone.
  ball->ClearIgnoreList();
  ball->IgnoreLayers(kBlockLayer);
  ball->Colliding(block.GetSceneObject());
  EXPECT_TRUE(watch.journal.empty());
  EXPECT_EQ(block.CurrentHealth, 5);
}

TEST_F(DamageOnTouchTest, LayerThirtyOneIsNeverIgnored) {
  Platform::SceneObject& target = engine.CreateSceneObject("top layer");
  target.SetLayer(31);
  DamagerWatch watch(*ball);
  ball->IgnoreLayers(31);
  ball->Colliding(target);
  // The single "any" shows that the contact was not ignored; nothing follows it because layer 31
  // is not in the target mask.
  EXPECT_EQ(watch.journal, std::vector<std::string>{"any"});
}

TEST_F(DamageOnTouchTest, DisabledDamagerDoesNothing) {
  Health& block = Block(5);
  engine.RunFrame();
  DamagerWatch watch(*ball);
  ball->SetEnabled(false);
  ball->Colliding(block.GetSceneObject());
  EXPECT_TRUE(watch.journal.empty());
}

TEST_F(DamageOnTouchTest, SecondContactWithinInvincibilityIsRefusedByTheTarget) {
  Health& block = Block(10);
  ball->InvincibilityDuration = 0.5f;
  engine.RunFrame();
  DamagerWatch watch(*ball);
  HealthWatch target(block);
  ball->Colliding(block.GetSceneObject());
  engine.RunFrames(2);
  ball->Colliding(block.GetSceneObject());
  EXPECT_EQ(watch.journal,
            (std::vector<std::string>{"any", "hit", "damageable", "any", "hit", "damageable"}));
  // The damager reports both contacts alike, as it does not wait for the target's verdict. The
  // target runs OnHitZero for the refused one and loses 2 points once: 10 - 2 = 8.
  EXPECT_EQ(target.journal, (std::vector<std::string>{"hit", "zero"}));
  EXPECT_EQ(block.CurrentHealth, 8);
}

TEST_F(DamageOnTouchTest, KillIsReportedAfterTheTargetsDeathSequence) {
  Health& block = Block(2);
  engine.RunFrame();
  std::vector<std::string> order;
  block.OnDeath.Add([&] { order.push_back("target death"); });
  ball->OnKill.Add([&] { order.push_back("kill"); });
  ball->Colliding(block.GetSceneObject());
  EXPECT_EQ(order, (std::vector<std::string>{"target death", "kill"}));
}

TEST_F(DamageOnTouchTest, DirectCallReportsTheKillOfTheHealthItHit) {
  Health& block = Block(2);
  Health& other = Block(5);
  engine.RunFrame();
  ball->Colliding(other.GetSceneObject());  // the damager now remembers the other block
  DamagerWatch watch(*ball);
  // Skips Colliding, so neither "any" nor "hit" is called. The kill has to be judged on the block
  // passed in, now at 0, and not on the remembered one, which still has 3.
  ball->OnCollideWithDamageable(block);
  EXPECT_EQ(block.CurrentHealth, 0);
  EXPECT_EQ(watch.journal, (std::vector<std::string>{"damageable", "kill"}));
}

TEST_F(DamageOnTouchTest, SelfDamageOfZeroOnlyRefusesOnTheOwnHealth) {
  // The damager finds its own Health when it is created, so the Health comes first.
  Platform::SceneObject& other = engine.CreateSceneObject("ball 2");
  Health& ownHealth = other.AddComponent<Health>();
  auto& damager = other.AddComponent<DamageOnTouch>();
  damager.TargetLayerMask = 1u << kBlockLayer;
  damager.DamageCaused = 1;
  Health& block = Block(10);
  engine.RunFrame();
  HealthWatch self(ownHealth);
  damager.Colliding(block.GetSceneObject());
  // A damageable contact calls the damager's own Health even with 0 self-damage; that is no hit,
  // but it does run OnHitZero.
  EXPECT_EQ(self.journal, std::vector<std::string>{"zero"});
  damager.DamageTakenEveryTime = 1;
  damager.DamageTakenDamageable = 2;
  engine.RunFrames(6);
  damager.Colliding(block.GetSceneObject());
  // Both amounts add up for a damageable target: 10 - (1 + 2) = 7.
  EXPECT_EQ(ownHealth.CurrentHealth, 7);
  EXPECT_EQ(ownHealth.LastDamageDirection, (Platform::Vector3{0.0f, 1.0f, 0.0f}));
  // The damager never moved, so this upward direction comes from the self-damage, which also
  // leaves it in the damager's own direction.
  EXPECT_EQ(damager.GetDamageDirection(), (Platform::Vector2{0.0f, 1.0f}));
}

TEST_F(DamageOnTouchTest, NonDamageableTargetCostsSelfDamageOnlyFromOne) {
  Platform::SceneObject& other = engine.CreateSceneObject("ball 2");
  Health& ownHealth = other.AddComponent<Health>();
  auto& damager = other.AddComponent<DamageOnTouch>();
  damager.TargetLayerMask = 1u << kBlockLayer;
  Platform::SceneObject& wall = engine.CreateSceneObject("wall");
  wall.SetLayer(kBlockLayer);
  engine.RunFrame();
  HealthWatch self(ownHealth);
  damager.Colliding(wall);
  // With 0 self-damage a non-damageable target causes no call at all, unlike a damageable one,
  // where OnHitZero runs.
  EXPECT_TRUE(self.journal.empty());
  damager.DamageTakenNonDamageable = 3;
  damager.Colliding(wall);
  EXPECT_EQ(ownHealth.CurrentHealth, 7);
}

TEST_F(DamageOnTouchTest, DamageDirectionIsTheLastStretchOfMoreThanATenth) {
  Health& block = Block(100);
  engine.RunFrame();
  // Not moved: (0, 0, 0).
  ball->InvincibilityDuration = 0.0f;
  // With no invincibility set, the later contact in this test lands as well and brings its own
  // direction.
  ball->Colliding(block.GetSceneObject());
  EXPECT_EQ(block.LastDamageDirection, (Platform::Vector3{}));
  // Small moves add up until they pass 0.1 units.
  ballObject->GetTransform().SetPosition({0.06f, 0.0f, 0.0f});
  engine.RunFrame();
  // 0.06 is under the threshold, so the old sample at 0 is kept. The next position is measured
  // from there, which gives 0.12 and not 0.06.
  EXPECT_EQ(ball->GetDamageDirection(), (Platform::Vector2{}));
  ballObject->GetTransform().SetPosition({0.12f, 0.0f, 0.0f});
  engine.RunFrame();
  EXPECT_NEAR(ball->GetDamageDirection().x, 0.12f, 1e-6f);
  ball->Colliding(block.GetSceneObject());
  EXPECT_NEAR(block.LastDamageDirection.x, 0.12f, 1e-6f);
  // Off the z = 0 plane, every frame takes a new sample: the last frame's (x, y) displacement.
  ballObject->GetTransform().SetPosition({0.12f, 0.0f, 1.0f});
  engine.RunFrame();
  ballObject->GetTransform().SetPosition({0.14f, 0.01f, 1.0f});
  engine.RunFrame();
  // A step this short would be skipped on the z = 0 plane; here it counts, measured from the
  // previous frame's sample at (0.12, 0).
  EXPECT_NEAR(ball->GetDamageDirection().x, 0.02f, 1e-6f);
  EXPECT_NEAR(ball->GetDamageDirection().y, 0.01f, 1e-6f);
}

TEST_F(DamageOnTouchTest, OwnerWithACharacterTargetsItsOpponents) {
  Platform::SceneObject& hero = engine.CreateSceneObject("hero");
  hero.AddComponent<FakeCharacter>().opponents = 0b1010;
  ball->SetOwner(hero);
  EXPECT_EQ(ball->TargetLayerMask, 0b1010u);
  EXPECT_EQ(ball->Owner.Get(), &hero);
  Platform::SceneObject& plain = engine.CreateSceneObject("plain");
  ball->SetOwner(plain);
  // An owner without a character changes only Owner; the mask taken from the hero stays in force.
  EXPECT_EQ(ball->TargetLayerMask, 0b1010u);
  EXPECT_EQ(ball->Owner.Get(), &plain);
}

}  // namespace
}  // namespace HealthTests
