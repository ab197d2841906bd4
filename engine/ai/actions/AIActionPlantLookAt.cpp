/*
 * Aims a two-part turret at the brain's target. Initialization settles the pivot and its rest
 * rotation; LookAt then picks a side, turns the root to it, measures the signed angle from the
 * pivot's up to the target, and tilts by a share of that angle before applying the limit.
 */
#include "engine/ai/actions/AIActionPlantLookAt.h"

#include <algorithm>
#include <cmath>

#include "platform/debug/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {
namespace {

// Angle from a to b in degrees, negative when a × b points against axis.
float SignedAngle(Platform::Vector3 a, Platform::Vector3 b, Platform::Vector3 axis) {
  // The angle itself has no sign, so the cross product supplies it: from +y to +x about +z gives
  // -90, and about -z gives +90.
  const float angle = Platform::Vector3::Angle(a, b);
  return Platform::Vector3::Dot(axis, Platform::Vector3::Cross(a, b)) < 0.0f ? -angle : angle;
}

// The rotation angle of q from the identity, in degrees.
float AngleFromRest(Platform::Quaternion q) {
  // q and -q are the same rotation, so the sign of w is dropped; w = 0.7071 gives 90 degrees.
  // Tilts below about 0.16 degrees read as 0.
  const float dot = std::fabs(q.w);
  if (dot > 0.999999f) return 0.0f;
  return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

}  // namespace

void AIActionPlantLookAt::Initialization() {
  if (!RotationPivot) RotationPivot = Platform::Ref<Platform::SceneObject>(&GetSceneObject());
  RotationPivot->GetTransform().SetLocalRotation(Platform::Quaternion::Identity());
}

void AIActionPlantLookAt::LookAt() {
  Tools::AIBrain* brain = GetBrain();
  // Without a target the turret keeps its last pose.
  if (brain == nullptr || !brain->Target || !RotationPivot) return;
  Platform::Transform& pivot = RotationPivot->GetTransform();
  const Platform::Vector3 target = brain->Target->GetTransform().GetPosition();
  const Platform::Vector3 d = target - pivot.GetPosition();
  const Platform::Vector3 up = pivot.Up();

  float alpha = 0.0f;
  const float rootX = RootPivot ? RootPivot->GetTransform().GetPosition().x : pivot.GetPosition().x;
  // The 0.2 margin counts a target just right of the root as left: with the root at x = 5, a
  // target at 5.1 is left and one at 5.3 is right.
  if (rootX + 0.2f > target.x) {
    if (RootPivot) RootPivot->GetTransform().SetRotation(Platform::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    alpha = SignedAngle(pivot.Up(), d, {0.0f, 0.0f, -1.0f});
  } else {
    if (RootPivot) RootPivot->GetTransform().SetRotation(Platform::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    alpha = SignedAngle(up, d, {0.0f, 0.0f, 1.0f});
  }

  // The clamp keeps a long frame from turning past the target. At speed 50 a 0.01 second frame
  // covers half of the remaining angle, and 0.02 seconds or more covers all of it.
  const float t = std::clamp(RotationSpeed * Platform::Time::FrameTime(), 0.0f, 1.0f);
  nextAngle = {alpha * t, 0.0f, 0.0f};
  pivot.Rotate(nextAngle);
  // Checked after the rotation, so an excess tilt is corrected within the same pass.
  if (AngleFromRest(pivot.GetLocalRotation()) > maxAngle) {
    pivot.SetLocalRotation(Platform::Quaternion::AngleAxis(maxAngle, {-1.0f, 0.0f, 0.0f}));
  }
  Platform::Debug::DrawLine(pivot.GetPosition(), pivot.GetPosition() + pivot.Up() * 20.0f,
                            Platform::Color(0, 0, 1, 1), Platform::Time::FrameTime());
}

void AIActionPlantLookAt::Describe(Platform::FieldVisitor& visitor) {
  AIAction::Describe(visitor);
  visitor.Field("RotationPivot", RotationPivot,
                {.description = "the part that tilts towards the target (this object when empty)"});
  visitor.Field("RootPivot", RootPivot, {.description = "the part that turns to face left or right"});
  visitor.Field("minAngle", minAngle, {.description = "not read", .unit = "degrees"});
  visitor.Field("maxAngle", maxAngle,
                {.description = "largest tilt of the pivot from its rest rotation",
                 .unit = "degrees",
                 .min = 0,
                 .max = 180});
  // LookAt overwrites this before using it, so a value set by hand does not change the aim.
  visitor.Field("nextAngle", nextAngle,
                {.description = "the tilt step of the last pass (set while running)", .unit = "degrees"});
  visitor.Field("RotationSpeed", RotationSpeed,
                {.description = "tilt speed factor", .unit = "per second", .min = 0});
}

}  // namespace Korvane::Engine
