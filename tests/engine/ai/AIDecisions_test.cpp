// The AI decisions on small scenes: comparisons, targets that leave play, timers, detection along a
// line and in a radius, line of sight past walls, contacts and paths.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ai/ComparisonModes.h"
#include "engine/ai/decisions/AIDecisionColliderHit.h"
#include "engine/ai/decisions/AIDecisionColliderOnPath.h"
#include "engine/ai/decisions/AIDecisionDetectTargetLine.h"
#include "engine/ai/decisions/AIDecisionDetectTargetRadius.h"
#include "engine/ai/decisions/AIDecisionDistanceToDestination.h"
#include "engine/ai/decisions/AIDecisionDistanceToTarget.h"
#include "engine/ai/decisions/AIDecisionHit.h"
#include "engine/ai/decisions/AIDecisionLineOfSightToTarget.h"
#include "engine/ai/decisions/AIDecisionRotationDifferenceToTarget.h"
#include "engine/ai/decisions/AIDecisionSetRandomDestination.h"
#include "engine/ai/decisions/AIDecisionTimeInState.h"
#include "engine/ai/decisions/AIDecisionTimeSinceStart.h"
#include "engine/layers/LayerManager.h"
#include "platform/debug/Debug.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "tools/ai/AIBrain.h"

namespace {

using namespace Korvane::Engine;
using Korvane::Tools::AIBrain;
using Platform::SceneObject;
using Platform::Vector3;

// Serves as the fixed step, the engine setting and the length of each RunFrame, so the tests can
// turn seconds into frames: 0.1 s is 5 frames.
constexpr float kFrame = 0.02f;

// Owns a fresh engine for each test. A test builds its scene with the helpers, runs a frame, then
// sets the brain's fields by hand and calls Decide directly, so no state transition gets between
// the input and the answer.
class Decisions : public ::testing::Test {
 protected:
  Decisions() : world(Platform::PhysicsWorld::Of(engine)) { Platform::Time::SetFixedStep(kFrame); }

  // The AI: a brain (with no states: the tests ask its decisions directly) at `position`.
  SceneObject& Ai(Vector3 position = {}) {
    SceneObject& o = engine.CreateSceneObject("Ai");
    o.SetLayer(LayerManager::EnemiesLayer);
    o.GetTransform().SetPosition(position);
    // Points to the latest AI only; a second call replaces it, which the loop over directions and
    // rays relies on.
    brain = &o.AddComponent<AIBrain>();
    return o;
  }
  // The size is the full edge length: a player 1 wide at x = 6 has its near face at 5.5.
  SceneObject& Box(const std::string& name, int layer, Vector3 position, Vector3 size) {
    SceneObject& o = engine.CreateSceneObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.AddComponent<Platform::BoxShape>().SetSize(size);
    return o;
  }
  SceneObject& Player(Vector3 position) {
    return Box("Player", LayerManager::PlayerLayer, position, {1, 2, 1});
  }
  SceneObject& Wall(Vector3 position) {
    return Box("Wall", LayerManager::PlatformsLayer, position, {1, 4, 4});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }

  // Must stay declared before world, because members are initialised in declaration order and
  // world is obtained from the engine.
  Platform::Engine engine{Platform::EngineSettings{kFrame, 1}};
  Platform::PhysicsWorld& world;
  AIBrain* brain = nullptr;
};

TEST(ComparisonModes, EachModeComparesAsItsNameSays) {
  struct Case {
    AIComparisonModes mode;
    float value;
    bool expected;
  };
  // Threshold 2 throughout.
  const Case cases[] = {
      {AIComparisonModes::StrictlyLowerThan, 1.0f, true},
      {AIComparisonModes::StrictlyLowerThan, 2.0f, false},
      {AIComparisonModes::LowerThan, 2.0f, true},
      {AIComparisonModes::LowerThan, 2.0001f, false},
      {AIComparisonModes::Equals, 2.0f, true},
      {AIComparisonModes::Equals, 2.0000002f, false},
      {AIComparisonModes::GreatherThan, 2.0f, true},
      {AIComparisonModes::GreatherThan, 1.9999f, false},
      {AIComparisonModes::StrictlyGreaterThan, 2.0f, false},
      {AIComparisonModes::StrictlyGreaterThan, 3.0f, true},
      {static_cast<AIComparisonModes>(7), 2.0f, false},
  };
  // The threshold itself separates the strict modes from the inclusive ones. Equals has no
  // tolerance: 2.0000002f is the next float above 2 and already differs. A mode cast from 7 must
  // answer false even when the value equals the threshold.
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.value, c.mode, 2.0f), c.expected)
        << "mode " << static_cast<int>(c.mode) << " value " << c.value;
  }
}

TEST_F(Decisions, DistanceToTargetAnswersAtExactlyItsDistanceAndDropsATargetThatLeftPlay) {
  SceneObject& ai = Ai();
  auto& decision = ai.AddComponent<AIDecisionDistanceToTarget>();
  decision.Distance = 3.0f;
  SceneObject& player = Player({3, 0, 0});
  Frames(1);
  EXPECT_FALSE(decision.Decide()) << "no target yet";
  brain->Target = Platform::Ref<SceneObject>(&player);
  EXPECT_TRUE(decision.Decide()) << "default mode includes equality";
  decision.ComparisonMode = AIComparisonModes::StrictlyGreaterThan;
  EXPECT_FALSE(decision.Decide());

  // The mode is now StrictlyGreaterThan, which was false at this distance anyway, so the answer
  // alone proves little. The emptied Target shows that Decide noticed the inactive object and
  // changed the brain.
  player.SetActive(false);
  EXPECT_FALSE(decision.Decide());
  EXPECT_FALSE(brain->Target) << "an inactive target is dropped from the brain";
}

TEST_F(Decisions, ADestinationAtTheOriginIsNoDestination) {
  SceneObject& ai = Ai({5, 0, 0});
  auto& decision = ai.AddComponent<AIDecisionDistanceToDestination>();
  decision.ComparisonMode = AIComparisonModes::GreatherThan;
  decision.Distance = 1.0f;
  Frames(1);
  EXPECT_FALSE(decision.Decide()) << "5 units from (0, 0, 0), but that means none";
  // Half a unit in y is enough to count as a real destination. From (5, 0, 0) it lies about 5.02
  // units away, well over the distance of 1.
  brain->DestinationPosition = {0, 0.5f, 0};
  EXPECT_TRUE(decision.Decide());
}

TEST_F(Decisions, RotationDifferenceMeasuresFromTheForwardAndDrawsIt) {
  SceneObject& ai = Ai();
  auto& decision = ai.AddComponent<AIDecisionRotationDifferenceToTarget>();
  decision.ComparisonMode = AIComparisonModes::LowerThan;
  decision.AngularDistance = 45.0f;
  SceneObject& ahead = Player({1, 0, 10});  // about 5.7 degrees off the forward (0, 0, 1)
  Frames(1);
  brain->Target = Platform::Ref<SceneObject>(&ahead);
  // The list of lines is reached through static calls and may hold earlier drawings, so it is
  // emptied to make the count of 1 belong to this Decide.
  Platform::Debug::ClearLines();
  EXPECT_TRUE(decision.Decide());
  EXPECT_EQ(Platform::Debug::Lines().size(), 1u);
  ahead.GetTransform().SetPosition({10, 0, 0});  // 90 degrees
  EXPECT_FALSE(decision.Decide());
}

TEST_F(Decisions, TimeInStateFiresAtItsTimeAndTimeSinceStartRestartsOnInitialization) {
  SceneObject& ai = Ai();
  auto& inState = ai.AddComponent<AIDecisionTimeInState>();
  auto& sinceStart = ai.AddComponent<AIDecisionTimeSinceStart>();
  sinceStart.AfterTime = 1.0f;
  Frames(1);
  // The time is set by hand with no frame before Decide, so the boundary is tested exactly: the
  // default wait is over at 2.0 itself, not just after it.
  brain->TimeInThisState = 1.99f;
  EXPECT_FALSE(inState.Decide());
  brain->TimeInThisState = 2.0f;
  EXPECT_TRUE(inState.Decide());

  EXPECT_FALSE(sinceStart.Decide());
  // 51 frames of 0.02 s make 1.02 s, one frame more than the wait of 1 s, so float rounding cannot
  // tip the result.
  Frames(51);
  EXPECT_TRUE(sinceStart.Decide());
  sinceStart.Initialization();
  EXPECT_FALSE(sinceStart.Decide());
}

TEST_F(Decisions, TimeInStateDrawsAFreshWaitOnEveryVisit) {
  SceneObject& ai = Ai();
  auto& decision = ai.AddComponent<AIDecisionTimeInState>();
  decision.AfterTimeMin = 1.0f;
  decision.AfterTimeMax = 5.0f;
  Frames(1);
  bool changed = false;
  // Taken before the first visit as the reference. A single draw might repeat it by chance, so the
  // test asks only that one of ten visits differs, while each draw must stay within 1 and 5.
  float first = decision.GetRandomTime();
  for (int visit = 0; visit < 10; ++visit) {
    decision.OnEnterState();
    EXPECT_GE(decision.GetRandomTime(), 1.0f);
    EXPECT_LE(decision.GetRandomTime(), 5.0f);
    changed = changed || decision.GetRandomTime() != first;
  }
  EXPECT_TRUE(changed);
}

TEST_F(Decisions, HitsCountPerStateVisit) {
  SceneObject& ai = Ai();
  auto& decision = ai.AddComponent<AIDecisionHit>();
  decision.NumberOfHits = 2;
  Frames(1);
  decision.OnHit();
  EXPECT_FALSE(decision.Decide());
  // The Decide in between did not use up the first hit, so this one brings the count to 2. Leaving
  // the state is what clears it.
  decision.OnHit();
  EXPECT_TRUE(decision.Decide());
  decision.OnExitState();
  EXPECT_FALSE(decision.Decide());
}

TEST_F(Decisions, SetRandomDestinationPicksAPointOnItsCircle) {
  SceneObject& ai = Ai({2, 3, 0});
  auto& decision = ai.AddComponent<AIDecisionSetRandomDestination>();
  decision.Radius = 4.0f;
  Frames(1);
  EXPECT_TRUE(decision.Decide());
  // Measured from the AI's own position, not from the origin. The offset must have length 4 in x
  // and y, on the circle rather than inside it, with z unchanged.
  const Vector3 d = brain->DestinationPosition - Vector3{2, 3, 0};
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(d.z, 0.0f);
}

// A walker looking along +x (Character space without a character: its own forward).
class LineDetection : public Decisions {
 protected:
  // Builds a new AI on each call and moves the fixture's brain pointer to it, so a loop must
  // destroy the previous AI first.
  AIDecisionDetectTargetLine& Detector() {
    SceneObject& ai = Ai();
    ai.GetTransform().SetForward({1, 0, 0});
    auto& d = ai.AddComponent<AIDecisionDetectTargetLine>();
    d.DetectionSpace = AIDecisionDetectTargetLine::DetectionSpaces::Character;
    return d;
  }
};

TEST_F(LineDetection, APlayerInFrontBecomesTheTarget) {
  auto& decision = Detector();
  SceneObject& player = Player({6, 0, 0});
  Frames(1);
  EXPECT_TRUE(decision.Decide());
  EXPECT_EQ(brain->Target.Get(), &player);
  // The distance runs to the surface that was hit, not to the centre: 6 minus half the player's
  // width of 1 is 5.5.
  EXPECT_NEAR(decision.GetDistanceToTarget(), 5.5f, 1e-3f);
}

TEST_F(LineDetection, AWallBetweenHidesThePlayerAndClearsTheTarget) {
  auto& decision = Detector();
  SceneObject& player = Player({6, 0, 0});
  Wall({3, 0, 0});
  Frames(1);
  // The target is set beforehand so that its removal can be seen. The wall fills x from 2.5 to 3.5
  // and is met before the player's face at 5.5.
  brain->Target = Platform::Ref<SceneObject>(&player);
  EXPECT_FALSE(decision.Decide());
  EXPECT_FALSE(brain->Target);
}

TEST_F(LineDetection, DirectionsAndWideRays) {
  struct Case {
    AIDecisionDetectTargetLine::DetectionDirections direction;
    AIDecisionDetectTargetLine::DetectMethods method;
    Vector3 player;
    bool found;
  };
  using Dir = AIDecisionDetectTargetLine::DetectionDirections;
  using Method = AIDecisionDetectTargetLine::DetectMethods;
  // The last two cases share a player at y = 1.5 whose box spans 0.5 to 2.5. A thin ray at y = 0
  // passes below it, while a ray 2 wide reaches it.
  const Case cases[] = {
      {Dir::Front, Method::Ray, {-6, 0, 0}, false},   {Dir::Back, Method::Ray, {-6, 0, 0}, true},
      {Dir::Both, Method::Ray, {-6, 0, 0}, true},     {Dir::Back, Method::Ray, {6, 0, 0}, false},
      {Dir::Front, Method::Ray, {6, 1.5f, 0}, false}, {Dir::Front, Method::WideRay, {6, 1.5f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction) * 10 + static_cast<int>(c.method));
    auto& decision = Detector();
    decision.DetectionDirection = c.direction;
    decision.DetectMethod = c.method;
    decision.RayWidth = 2.0f;
    SceneObject& player = Player(c.player);
    Frames(1);
    EXPECT_EQ(decision.Decide(), c.found);
    // Both objects must be gone before the next case, or the old player could be detected again.
    // The brain pointer is stale from here until Detector sets it anew.
    engine.Destroy(player);
    engine.Destroy(brain->GetSceneObject());
    Frames(1);
  }
}

TEST_F(Decisions, LineOfSightIsBlockedByAWallOnly) {
  SceneObject& ai = Ai();
  ai.AddComponent<Platform::BoxShape>().SetSize({1, 2, 1});
  auto& decision = ai.AddComponent<AIDecisionLineOfSightToTarget>();
  SceneObject& player = Player({8, 2, 0});
  Frames(1);
  EXPECT_FALSE(decision.Decide()) << "no target";
  brain->Target = Platform::Ref<SceneObject>(&player);
  EXPECT_TRUE(decision.Decide());
  // Centred on the sight line from (0, 0, 0) to (8, 2, 0), which passes through (4, 1, 0). No
  // frame runs after placing or moving the wall, so Decide has to see both at once. The AI's own
  // box must not block the view.
  SceneObject& wall = Wall({4, 1, 0});
  EXPECT_FALSE(decision.Decide());
  wall.GetTransform().SetPosition({4, -10, 0});
  EXPECT_TRUE(decision.Decide());
}

TEST_F(Decisions, RadiusDetectionKeepsItsTargetForTheCooldownThenSearchesAgain) {
  SceneObject& ai = Ai();
  auto& decision = ai.AddComponent<AIDecisionDetectTargetRadius>();
  decision.TargetLayer = LayerManager::PlayerLayerMask;
  decision.Radius = 5.0f;
  decision.DetectionCooldown = 0.1f;
  SceneObject& far = Player({4, 0, 0});
  SceneObject& near = Player({2, 0, 0});
  SceneObject& tagged = Player({1, 0, 0});
  tagged.SetTag("Pet");  // another tag: never a target
  Frames(1);
  // All three players are on the target layer and within 5 units. The closest, at 1, is ruled out
  // by its tag, so the one at 2 wins over the one at 4, and its position also becomes the
  // destination.
  EXPECT_TRUE(decision.Decide());
  EXPECT_EQ(brain->Target.Get(), &near);
  EXPECT_EQ(brain->DestinationPosition, (Vector3{2, 0, 0}));

  near.GetTransform().SetPosition({20, 0, 0});  // out of the radius, but kept for the cooldown
  int kept = 0;
  // Each round asks once and then runs a frame, until a new search picks the other player. 0.1 s
  // is 5 frames, with a sixth allowed for rounding; the limit of 100 ends the loop if the target
  // never changes.
  while (decision.Decide() && brain->Target.Get() == &near && kept < 100) {
    Frames(1);
    ++kept;
  }
  EXPECT_GE(kept, 5);
  EXPECT_LE(kept, 6) << "0.1 s of 0.02 s evaluations";
  EXPECT_EQ(brain->Target.Get(), &far);

  // Nothing eligible is left within the radius: the other two are at 20 and 30, and the one at 1
  // has the wrong tag. Unlike the line detection, an empty search here keeps the old target
  // instead of clearing it.
  far.GetTransform().SetPosition({30, 0, 0});
  Frames(1);
  for (int i = 0; i < 10; ++i) decision.Decide();
  EXPECT_TRUE(decision.Decide()) << "a search that finds nothing answers true while the old target remains";
  EXPECT_EQ(brain->Target.Get(), &far);
}

TEST_F(Decisions, ColliderHitIgnoresContactsUntilItsDelayIsConsumedByEvaluations) {
  SceneObject& ai = Ai();
  ai.AddComponent<Platform::SphereShape>().SetRadius(1.0f);
  ai.GetComponent<Platform::SphereShape>()->SetTrigger(true);
  ai.AddComponent<Platform::PhysicsBody>().SetBodyType(Platform::PhysicsBody::BodyType::Kinematic);
  auto& decision = ai.AddComponent<AIDecisionColliderHit>();
  decision.TargetLayers = LayerManager::PlayerLayerMask;
  decision.DelayInDetection = 0.1f;
  // Overlaps the trigger sphere from the start, so contact is present throughout and only the
  // delay can hold the answer at false.
  Player({0.5f, 0, 0});
  Frames(1);
  // Arms the delay when the state is entered, although the contact has already existed for a
  // frame.
  decision.OnEnterState();
  int ignored = 0;
  while (!decision.Decide() && ignored < 100) {
    Frames(1);
    ++ignored;
  }
  EXPECT_GE(ignored, 5);
  EXPECT_LE(ignored, 6) << "0.1 s of 0.02 s evaluations";

  Box("Rock", LayerManager::PlatformsLayer, {-0.5f, 0, 0}, {1, 1, 1});
  Frames(1);
  // The rock's report comes after the player's (higher identity): the last report decides.
  EXPECT_FALSE(decision.Decide());
}

TEST_F(Decisions, ColliderOnPathLooksAlongTheBodysVelocity) {
  SceneObject& ai = Ai();
  ai.AddComponent<Platform::SphereShape>().SetRadius(0.5f);
  auto& body = ai.AddComponent<Platform::PhysicsBody>();
  // Keeps gravity from giving the body a downward velocity, which would count as a path of its
  // own.
  body.SetUseGravity(false);
  auto& decision = ai.AddComponent<AIDecisionColliderOnPath>();
  decision.TargetLayers = LayerManager::PlatformsLayerMask;
  Wall({2, 0, 0});
  Frames(1);
  EXPECT_FALSE(decision.Decide()) << "standing still";
  // No frame runs after this, so the body stays at the origin and only the direction changes: the
  // wall's near face at x = 1.5 is behind it now and ahead of it with the velocity {3, 0, 0}.
  body.SetVelocity({-1, 0, 0});
  EXPECT_FALSE(decision.Decide()) << "moving away";
  body.SetVelocity({3, 0, 0});
  EXPECT_TRUE(decision.Decide());
}

}  // namespace
