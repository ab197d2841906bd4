// Melee swings through the real physics world: the damage area built at initialization, its
// targets, one hit per use, misses, and attacks cut short.

#include "engine/weapons/MeleeWeapon.h"

#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "platform/physics/CollisionShape.h"

namespace {

using Korvane::Engine::Character;
using Korvane::Engine::DamageOnTouch;
using Korvane::Engine::MeleeWeapon;
using Platform::Layers;
using Platform::Vector3;
using WeaponsTest::kEnemyLayer;
using WeaponsTest::kPlayerLayer;

// Counts the notifications an activation passes on.
class NotedSword : public MeleeWeapon {
 public:
  void WeaponHit() override { ++hits; }
  void WeaponMiss() override { ++misses; }
  int hits = 0;
  int misses = 0;
};

class MeleeSwing : public WeaponsTest::Arena {
 protected:
  MeleeSwing() {
    // The owner's own layer is among its opponents: only the ignore list keeps it safe.
    owner = &Fighter("Owner", {0, 0, 0}, kPlayerLayer, Layers::Bit(kEnemyLayer) | Layers::Bit(kPlayerLayer));
    Platform::SceneObject& swordObject = engine.CreateSceneObject("Sword");
    swordObject.GetTransform().SetParent(&owner->GetTransform(), false);
    sword = &swordObject.AddComponent<NotedSword>();
    sword->ShouldCreateDamageArea = true;
    sword->AreaSize = {3.0f, 1.0f, 1.0f};  // x from -0.5 to 2.5: over the owner and the target
    sword->AreaOffset = {1.0f, 0.0f, 0.0f};
    sword->ActiveDuration = 0.3f;
    sword->InvincibilityDuration = 0.0f;  // nothing but the area's own rule limits the hits
    sword->DamageCaused = 10;
    sword->SetOwner(owner, nullptr);
    sword->Initialization();
  }

  // Trigger pressed for the two frames a use takes to start, then released.
  void Swing() {
    sword->WeaponInputStart();
    engine.RunFrames(2);
    sword->WeaponInputStop();
  }

  Character* owner = nullptr;
  NotedSword* sword = nullptr;
};

TEST_F(MeleeSwing, TheDamageAreaIsBuiltOffUntilUsedAndAimsAtTheOwnersOpponents) {
  Platform::SceneObject* area = sword->GetDamageArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetName(), "SwordDamageArea");
  EXPECT_EQ(area->GetTransform().GetParent(), &sword->GetTransform());
  ASSERT_NE(sword->GetDamageAreaCollider(), nullptr);
  EXPECT_TRUE(sword->GetDamageAreaCollider()->IsTrigger());
  EXPECT_FALSE(sword->GetDamageAreaCollider()->IsEnabled());
  auto* body = area->GetComponent<Platform::PhysicsBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  DamageOnTouch* damage = sword->GetDamageOnTouch();
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->TargetLayerMask, owner->OpponentLayerMask);
  EXPECT_EQ(damage->Owner.Get(), &owner->GetSceneObject());
  EXPECT_EQ(damage->DamageCaused, 10);
}

TEST_F(MeleeSwing, ASwingHurtsATargetInsideItsAreaOncePerUseAndNeverTheOwner) {
  Character& target = Fighter("Target", {1.5f, 0, 0}, kEnemyLayer, 0);
  Swing();
  engine.RunFrames(30);  // well past the 0.3 s the area is on
  EXPECT_EQ(Health(target.GetSceneObject()), 90);
  EXPECT_EQ(Health(owner->GetSceneObject()), 100);
  EXPECT_FALSE(sword->GetDamageAreaCollider()->IsEnabled());
  EXPECT_EQ(sword->hits, 1);
  EXPECT_EQ(sword->misses, 0);

  Swing();
  engine.RunFrames(30);
  EXPECT_EQ(Health(target.GetSceneObject()), 80);
  EXPECT_EQ(Health(owner->GetSceneObject()), 100);
}

TEST_F(MeleeSwing, ATargetThatStepsInLateIsAMissAndStillOneHit) {
  Character& target = Fighter("Target", {6, 0, 0}, kEnemyLayer, 0);
  Swing();
  engine.RunFrames(2);  // the area is on and its first frame has passed
  EXPECT_EQ(sword->misses, 1);
  target.GetTransform().SetPosition({1.5f, 0, 0});
  engine.RunFrames(30);
  EXPECT_EQ(sword->hits, 1);
  EXPECT_EQ(sword->misses, 1);
  EXPECT_EQ(Health(target.GetSceneObject()), 90);
}

TEST_F(MeleeSwing, AUseDuringAnAttackIsIgnoredAndAnAttackCutShortEndsWithTheObject) {
  Character& target = Fighter("Target", {1.5f, 0, 0}, kEnemyLayer, 0);
  sword->WeaponUse();
  engine.RunFrames(2);
  EXPECT_TRUE(sword->IsAttackInProgress());
  sword->WeaponUse();
  engine.RunFrames(30);
  EXPECT_EQ(Health(target.GetSceneObject()), 90);

  // Deactivated mid-attack, the sword swings again once it is back.
  sword->WeaponUse();
  engine.RunFrames(2);
  sword->GetSceneObject().SetActive(false);
  EXPECT_FALSE(sword->IsAttackInProgress());
  sword->GetSceneObject().SetActive(true);
  sword->WeaponUse();
  engine.RunFrames(30);
  EXPECT_EQ(Health(target.GetSceneObject()), 70);
}

TEST_F(MeleeSwing, ADisabledSwordHurtsNobodyAndOnceEnabledAgainSwingsOnce) {
  Character& target = Fighter("Target", {1.5f, 0, 0}, kEnemyLayer, 0);
  sword->InitialDelay = 0.2f;
  sword->WeaponUse();
  engine.RunFrames(2);  // waiting out the delay
  sword->SetEnabled(false);
  engine.RunFrames(40);
  EXPECT_EQ(Health(target.GetSceneObject()), 100);
  EXPECT_FALSE(sword->GetDamageAreaCollider()->IsEnabled());

  sword->SetEnabled(true);
  sword->WeaponUse();
  engine.RunFrames(12);  // the delay is over, the area is on
  EXPECT_EQ(Health(target.GetSceneObject()), 90);
  engine.RunFrames(40);
  EXPECT_FALSE(sword->IsAttackInProgress());
  EXPECT_FALSE(sword->GetDamageAreaCollider()->IsEnabled());
  EXPECT_EQ(sword->hits, 1);
}

}  // namespace
