// The AI actions steering real characters on the small character scene (floor, wall at x = 13.5,
// raised platform): chasing on the ground plane, one-shot velocities, patrols that turn at walls,
// jumps on a timer, the turret's tilt and the shooting action.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ai/actions/AIActionJumpPatrol.h"
#include "engine/ai/actions/AIActionMoveTowardsTarget.h"
#include "engine/ai/actions/AIActionPatrol.h"
#include "engine/ai/actions/AIActionPlantLookAt.h"
#include "engine/ai/actions/AIActionSetVelocity.h"
#include "engine/characters/CharacterScene.h"
#include "platform/core/TypeId.h"
#include "tools/ai/AIBrain.h"

namespace CharacterTests {
namespace {

using Korvane::Engine::AIActionJumpPatrol;
using Korvane::Engine::AIActionMoveTowardsTarget;
using Korvane::Engine::AIActionPatrol;
using Korvane::Engine::AIActionPlantLookAt;
using Korvane::Engine::AIActionSetVelocity;
using Korvane::Tools::AIAction;
using Korvane::Tools::AIBrain;
using Korvane::Tools::AIState;

class Actions : public CharacterScene {
 protected:
  // An AI walker on the capsule mover, standing at `position`, whose brain has one state performing
  // `action` on every frame.
  template <class T>
  T& AiWith(Vector3 position, Vector3 forward = {1, 0, 0}) {
    Character& c = MakeCharacter(Kind::Capsule, position, Character::CharacterTypes::AI, "Walker");
    SceneObject& o = c.GetSceneObject();
    o.SetLayer(LayerManager::EnemiesLayer);
    o.GetTransform().SetForward(forward);
    T& action = o.AddComponent<T>();
    AIState state;
    state.StateName = "Only";
    state.Actions.Add(Ref<AIAction>(&action));
    auto brain = std::make_unique<AIBrain>();
    brain->States.push_back(std::move(state));
    brain_ = static_cast<AIBrain*>(&o.AddComponent(std::move(brain), TypeIdOf<AIBrain>()));
    character_ = &c;
    return action;
  }
  // A target with no shape: only its position counts.
  SceneObject& Marker(Vector3 position) {
    SceneObject& o = engine.CreateSceneObject("Target");
    o.GetTransform().SetPosition(position);
    return o;
  }
  AIBrain* brain_ = nullptr;
  Character* character_ = nullptr;
};

TEST_F(Actions, AGroundChaserClosesInOnItsTargetInXAndZ) {
  auto& chase = AiWith<AIActionMoveTowardsTarget>({0, 1.05f, 0});
  chase._movementType = AIActionMoveTowardsTarget::MovementMode::Ground;
  chase.MinimumDistance = 1.0f;
  SceneObject& target = Marker({-6, 1, 8});
  brain_->Target = Ref<SceneObject>(&target);
  Frames(250);
  const Vector3 p = Position(*character_);
  const float planar = Vector3::Distance({p.x, 0, p.z}, {-6, 0, 8});
  EXPECT_LT(planar, 1.3f) << "ended at " << p.x << ", " << p.z;
  Frames(20);
  EXPECT_LT(Vector3::Distance(Position(*character_), p), 0.05f) << "stopped near its minimum distance";
  EXPECT_NEAR(p.y, 1.0f, 0.1f) << "walks on the floor";
}

TEST_F(Actions, SetVelocityWritesItsWishOncePerVisit) {
  auto& push = AiWith<AIActionSetVelocity>({0, 1.05f, 0});
  push._movementType = AIActionSetVelocity::MovementMode::Ground;
  brain_->DestinationPosition = {5, 1, 0};
  Frames(2);
  EXPECT_TRUE(push._actionDone);
  Korvane::Engine::CharacterMovement& walker = Walker(*character_);
  EXPECT_NEAR(walker.MovementInput().x, 1.0f, 1e-4f);
  // Passing the destination does not stop it: the wish stays until the state is left.
  Frames(100);
  EXPECT_GT(Position(*character_).x, 6.0f);
  push.OnExitState();
  EXPECT_EQ(walker.MovementInput(), Vector3::Zero());
  EXPECT_FALSE(push._actionDone);
}

TEST_F(Actions, ASideViewPatrolTurnsAtTheWall) {
  auto& patrol = AiWith<AIActionPatrol>({10, 1.05f, 0});
  patrol.ObstaclesLayermask = Layers::Bit(Layers::GroundLayer);
  patrol.ObstaclesDetectionRaycastLength = 1.0f;
  Walker(*character_).WalkSpeed = 4.0f;
  Walker(*character_).RotateTowardsVelocity = false;  // forward stays +x: the ray keeps looking ahead
  float furthest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    furthest = std::max(furthest, Position(*character_).x);
    if (patrol.GetDirection().x < 0) break;
  }
  EXPECT_LT(patrol.GetDirection().x, 0.0f) << "reversed";
  EXPECT_LT(furthest, 13.5f - 0.5f + 0.01f) << "never walked into the wall";
  EXPECT_GT(furthest, 12.0f);
}

TEST_F(Actions, TheJumpPatrolsRayFollowsItsDirectionTheSideViewPatrolsItsForward) {
  // Both 1 unit from the wall, looking at it, their rays 2 long: each wall test hits while it faces it.
  auto& jumper = AiWith<AIActionJumpPatrol>({12.5f, 1.05f, 0});
  jumper.ObstaclesLayermask = Layers::Bit(Layers::GroundLayer);
  jumper.ObstaclesDetectionRaycastLength = 2.0f;
  jumper.Initialization();
  jumper.CheckForWalls();
  EXPECT_LT(jumper.GetDirection().x, 0.0f);
  jumper.CheckForWalls();
  EXPECT_LT(jumper.GetDirection().x, 0.0f) << "now looking away from the wall";

  auto& walker = AiWith<AIActionPatrol>({12.5f, 1.05f, 3});
  walker.ObstaclesLayermask = Layers::Bit(Layers::GroundLayer);
  walker.ObstaclesDetectionRaycastLength = 2.0f;
  walker.Initialization();
  walker.CheckForWalls();
  EXPECT_LT(walker.GetDirection().x, 0.0f);
  walker.CheckForWalls();
  EXPECT_GT(walker.GetDirection().x, 0.0f) << "still facing the wall: a second hit reverses again";
}

TEST_F(Actions, AJumpPatrolJumpsAfterItsDelayOfGroundedPassesOnly) {
  auto& patrol = AiWith<AIActionJumpPatrol>({0, 1.05f, 0});
  patrol.JumpDelay = 0.5f;
  patrol.JumpHeight = 1.0f;
  ASSERT_TRUE(Land(*character_));
  const float ground = Position(*character_).y;
  int firstJump = -1;
  float peak = ground;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    peak = std::max(peak, Position(*character_).y);
    if (firstJump < 0 && Position(*character_).y > ground + 0.05f) firstJump = i;
  }
  ASSERT_GE(firstJump, 0);
  EXPECT_NEAR(firstJump * kFrame, 0.5f, 0.1f);
  // The take-off speed reaches JumpHeight from rest; the mover's push onto the ground eats a little.
  EXPECT_GT(peak - ground, 0.5f);
  EXPECT_LT(peak - ground, 1.05f);
}

TEST_F(Actions, AJumpPatrolJumpsAgainstItsControllersGravityWhicheverWayItPoints) {
  auto& patrol = AiWith<AIActionJumpPatrol>({0, 1.05f, 0});
  patrol.JumpHeight = 2.0f;
  ASSERT_TRUE(Land(*character_));
  Controller& controller = *character_->GetController();
  controller.SetGravity({0, 0, -20});  // still grounded for the next action pass
  Frames(1);
  EXPECT_NEAR(controller.Velocity().z, std::sqrt(2.0f * 20.0f * 2.0f), 0.01f);
}

TEST_F(Actions, TheTurretTiltsTowardsItsTargetAndSnapsToItsLargestAngle) {
  SceneObject& turret = engine.CreateSceneObject("Turret");
  SceneObject& barrel = engine.CreateSceneObject("Barrel");
  barrel.GetTransform().SetParent(&turret.GetTransform(), false);
  auto& look = barrel.AddComponent<AIActionPlantLookAt>();
  look.RootPivot = Ref<SceneObject>(&turret);
  look.maxAngle = 30.0f;
  look.RotationSpeed = 1000.0f;  // the whole angle in one pass
  AIState state;
  state.StateName = "Aim";
  state.Actions.Add(Ref<AIAction>(&look));
  auto brainPtr = std::make_unique<AIBrain>();
  brainPtr->States.push_back(std::move(state));
  auto& brain = static_cast<AIBrain&>(turret.AddComponent(std::move(brainPtr), TypeIdOf<AIBrain>()));
  SceneObject& player = Marker({5, 1, 0});
  brain.Target = Ref<SceneObject>(&player);
  Frames(2);
  // To the right: the root faces -90° of yaw, the barrel tilts about 79° towards it but only 30° remain.
  EXPECT_NEAR(Quaternion::Angle(turret.GetTransform().GetRotation(), Quaternion::Euler(0, -90, 0)), 0.0f,
              0.1f);
  EXPECT_NEAR(Quaternion::Angle(barrel.GetTransform().GetLocalRotation(), Quaternion::Identity()), 30.0f,
              0.1f);

  look.maxAngle = 90.0f;
  player.GetTransform().SetPosition({-5, 4, 0});
  Frames(1);
  EXPECT_NEAR(Quaternion::Angle(turret.GetTransform().GetRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f)
      << "turned round to face the left";
}

}  // namespace
}  // namespace CharacterTests
