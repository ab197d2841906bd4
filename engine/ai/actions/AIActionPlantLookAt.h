#pragma once
// AIActionPlantLookAt: the turret's aim. RootPivot faces left or right towards the brain's Target
// (a yaw of +90° or -90°) and RotationPivot tilts towards it, at RotationSpeed, never more than
// maxAngle from its rest rotation. Draws the aim as a blue debug line.

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIAction.h"

namespace Korvane::Engine {

class AIActionPlantLookAt : public Tools::AIAction {
 public:
  /// The part that tilts; unset: this action's object.
  Platform::Ref<Platform::SceneObject> RotationPivot;
  /// The part that faces left or right; unset: nothing turns round.
  Platform::Ref<Platform::SceneObject> RootPivot;
  /// Not read.
  float minAngle = 0.0f;
  /// Largest tilt of the pivot from its rest rotation, in degrees.
  float maxAngle = 0.0f;
  /// The tilt applied in the last pass (degrees about the pivot's x axis).
  Platform::Vector3 nextAngle;
  /// Tilt speed factor, per second.
  float RotationSpeed = 50.0f;

  void PerformAction() override { LookAt(); }
  /// Picks the pivot and sets it to its rest rotation.
  void Initialization() override;
  void LookAt();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
