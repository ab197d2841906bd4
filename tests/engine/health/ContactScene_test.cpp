// A ball with contact damage bouncing between blocks with health, through the real physics world.

#include <gtest/gtest.h>

#include <memory>

#include "core/events/KVDamageTakenEvent.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Engine::DamageOnTouch;
using Korvane::Engine::Health;
using Korvane::Engine::KVDamageTakenEvent;
using Platform::Vector3;

// Shared by the blocks and the damagers' TargetLayerMask: a block takes layer 9 and the mask is 1u
// << 9, or 512. The two must change together, or touches stop counting as hits.
constexpr int kBlockLayer = 9;

class ContactScene : public ::testing::Test {
 protected:
  // InitialHealth is written after AddComponent has returned, so the tests rely on Health taking
  // it up later. Call this before the frames that should see these hit points.
  Health& Block(const char* name, Vector3 position, int hitPoints) {
    Platform::SceneObject& block = engine.CreateSceneObject(name);
    block.SetLayer(kBlockLayer);
    block.GetTransform().SetPosition(position);
    block.AddComponent<Platform::BoxShape>();
    Health& health = block.AddComponent<Health>();
    health.InitialHealth = hitPoints;
    return health;
  }
  // Gravity is off so that the ball flies level into a block at the same height, and restitution 1
  // sends it back out of contact after a hit. Each hit costs 2 hit points, the number behind the
  // expected values below.
  DamageOnTouch& Ball(Vector3 position, Vector3 velocity) {
    Platform::SceneObject& ball = engine.CreateSceneObject("ball");
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<Platform::SphereShape>().SetRadius(0.25f);
    auto& body = ball.AddComponent<Platform::PhysicsBody>();
    body.SetUseGravity(false);
    body.SetRestitution(1.0f);
    body.SetVelocity(velocity);
    auto& damage = ball.AddComponent<DamageOnTouch>();
    damage.TargetLayerMask = 1u << kBlockLayer;
    damage.DamageCaused = 2;
    damage.InvincibilityDuration = 0.1f;
    return damage;
  }

  Platform::Engine engine;
  // Declared after engine because members are initialised in declaration order and Of(engine)
  // needs the engine already built.
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(engine);
};

// With 3 hit points and 2 damage a hit, the first hit leaves 1 and the second kills, so one block
// covers both the surviving and the fatal case.
TEST_F(ContactScene, BallBreaksTheBlockItHitsAndReportsTheKill) {
  Health& block = Block("block", {3, 0, 0}, 3);
  DamageOnTouch& ball = Ball({0, 0, 0}, {6, 0, 0});
  TestSupport::EventRecorder<KVDamageTakenEvent> events;
  int kills = 0;
  ball.OnKill.Add([&] { ++kills; });

  // Stops on the frame of the first damage event, before a second hit could blur the counts. At 6
  // units a second the ball needs about half a second to reach x = 3; the 120-frame limit ends the
  // loop if no hit comes.
  for (int frame = 0; frame < 120 && events.events.empty(); ++frame) engine.RunFrame();
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(block.CurrentHealth, 1);
  EXPECT_EQ(events.events[0].Instigator.Get(), &ball.GetSceneObject());
  EXPECT_EQ(events.events[0].AffectedGameObject.Get(), &block.GetSceneObject());
  EXPECT_GT(block.LastDamageDirection.x, 0.0f);  // the ball was moving towards +x

  // The ball bounces back; send it at the block again for the breaking hit.
  engine.RunFrames(30);
  // The 30 frames just run last half a second, well past the 0.1 s InvincibilityDuration, so the
  // block can be hurt again.
  ball.GetSceneObject().GetComponent<Platform::PhysicsBody>()->SetVelocity({6, 0, 0});
  for (int frame = 0; frame < 120 && events.events.size() < 2; ++frame) engine.RunFrame();
  ASSERT_EQ(events.events.size(), 2u);
  // 1 - 2 would be -1: the hit points stop at 0.
  EXPECT_EQ(block.CurrentHealth, 0);
  EXPECT_EQ(kills, 1);
  // Death switches the block's object off rather than destroying it at once, which is why block
  // can still be read here.
  EXPECT_FALSE(block.GetSceneObject().IsActiveSelf());
}

// Blocks whose shape sits on a child object: the touched object is the object of the shape's physics
// body when it has one (the block, with its Health), else the shape's own object (which has none).
TEST_F(ContactScene, TheTouchedObjectIsTheOneTheShapesBodyMoves) {
  struct Case {
    const char* name;
    float y;
    bool blockHasBody;
    Health* block = nullptr;
    DamageOnTouch* ball = nullptr;
    int damageable = 0, nonDamageable = 0;
  } cases[] = {{"shape moved by the block's body", 0.0f, true}, {"static shape", 5.0f, false}};
  for (Case& c : cases) {
    Platform::SceneObject& blockObject = engine.CreateSceneObject(c.name);
    blockObject.SetLayer(kBlockLayer);
    blockObject.GetTransform().SetPosition({3, c.y, 0});
    // Kinematic, so the ball's impact does not push the block away.
    if (c.blockHasBody) blockObject.AddComponent<Platform::PhysicsBody>().SetKinematic(true);
    c.block = &blockObject.AddComponent<Health>();
    c.block->InitialHealth = 5;
    Platform::SceneObject& shapeObject = engine.CreateSceneObject("shape");
    shapeObject.SetLayer(kBlockLayer);
    shapeObject.GetTransform().SetParent(&blockObject.GetTransform(), false);
    shapeObject.AddComponent<Platform::BoxShape>();
    c.ball = &Ball({0, c.y, 0}, {6, 0, 0});
    c.ball->OnHitDamageable.Add([&c] { ++c.damageable; });
    c.ball->OnHitNonDamageable.Add([&c] { ++c.nonDamageable; });
  }
  // Adds up only the outcome expected of each case. If a touch is reported as the wrong kind, the
  // sum stays below 2, the loop runs to its limit and the checks below show which case failed.
  for (int frame = 0; frame < 120 && cases[0].damageable + cases[1].nonDamageable < 2; ++frame)
    engine.RunFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.damageable, c.blockHasBody ? 1 : 0);
    EXPECT_EQ(c.nonDamageable, c.blockHasBody ? 0 : 1);
    // The static shape's own object carries no Health, so its block keeps all 5, while the other
    // drops to 5 - 2 = 3.
    EXPECT_EQ(c.block->CurrentHealth, c.blockHasBody ? 3 : 5);
  }
}

TEST_F(ContactScene, TriggerVolumesOfTheDamagerHurtWhatEntersThem) {
  // The block rides a kinematic body into the spikes, its shape on the block itself or on a child:
  // either way the body's object (the block) is the touched one.
  struct Case {
    const char* name;
    float y;
    bool shapeOnChild;
    Health* block = nullptr;
  } cases[] = {{"shape on the block", 0.0f, false}, {"shape on a child of the block", 5.0f, true}};
  for (Case& c : cases) {
    Platform::SceneObject& blockObject = engine.CreateSceneObject(c.name);
    blockObject.SetLayer(kBlockLayer);
    blockObject.GetTransform().SetPosition({0, c.y, 0});
    blockObject.AddComponent<Platform::PhysicsBody>().SetKinematic(true);
    c.block = &blockObject.AddComponent<Health>();
    c.block->InitialHealth = 5;
    Platform::SceneObject* shapeObject = &blockObject;
    if (c.shapeOnChild) {
      shapeObject = &engine.CreateSceneObject("shape");
      shapeObject->GetTransform().SetParent(&blockObject.GetTransform(), false);
    }
    shapeObject->AddComponent<Platform::BoxShape>();

    Platform::SceneObject& zone = engine.CreateSceneObject("spikes");
    zone.GetTransform().SetPosition({3, c.y, 0});
    zone.AddComponent<Platform::BoxShape>().SetTrigger(true);
    auto& damage = zone.AddComponent<DamageOnTouch>();
    damage.TargetLayerMask = 1u << kBlockLayer;
    damage.DamageCaused = 1;
  }
  for (int frame = 0; frame < 60; ++frame) {
    // Frame 0 puts the block at x = 0 and frame 59 at 2.95, just short of the zone's centre at 3.
    // It therefore enters once and is still inside when the loop ends.
    for (Case& c : cases) c.block->GetTransform().SetPosition({0.05f * static_cast<float>(frame), c.y, 0});
    engine.RunFrame();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.block->CurrentHealth, 4);  // one entry, no damage while it stays inside
  }
}

TEST_F(ContactScene, ALastingTouchHurtsAgainAtTheDamagersPaceWhenAsked) {
  // A block parked inside a trigger for two seconds: hurt once, or every 0.5 s it stays.
  for (bool whileTouching : {false, true}) {
    SCOPED_TRACE(whileTouching);
    // The first round's block and zone remain in the world, so the second round is set up ten
    // units away to keep them from touching.
    const float x = whileTouching ? 10.0f : 0.0f;
    Health& block = Block("parked", {x, 0, 0}, 20);
    block.GetSceneObject().AddComponent<Platform::PhysicsBody>().SetKinematic(true);
    Platform::SceneObject& zone = engine.CreateSceneObject("flyer");
    zone.GetTransform().SetPosition({x + 0.5f, 0, 0});
    zone.AddComponent<Platform::SphereShape>().SetTrigger(true);
    auto& damage = zone.AddComponent<DamageOnTouch>();
    damage.TargetLayerMask = 1u << kBlockLayer;
    damage.DamageCaused = 1;
    damage.InvincibilityDuration = 0.5f;
    damage.DamageWhileTouching = whileTouching;
    engine.RunFrames(120);  // two seconds
    // Hits at about 0, 0.5, 1 and 1.5 s take 4 of the 20 hit points, leaving 16. Without
    // DamageWhileTouching only the entry counts, leaving 19.
    EXPECT_EQ(block.CurrentHealth, whileTouching ? 16 : 19);
  }
}

}  // namespace
