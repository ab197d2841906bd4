#pragma once
// AIDecisionRotationDifferenceToTarget: true when the angle between ForwardTransform's forward
// direction and the direction from it to the brain's Target compares to AngularDistance (degrees)
// as ComparisonMode says; false without a target. Draws the forward direction as a red debug line.
// An unset ForwardTransform stands for this decision's own object.

#include "engine/ai/ComparisonModes.h"
#include "platform/core/Ref.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionRotationDifferenceToTarget : public Tools::AIDecision {
 public:
  using ComparisonModes = AIComparisonModes;

  ComparisonModes ComparisonMode = ComparisonModes::GreatherThan;
  float AngularDistance = 0.0f;
  Platform::Ref<Platform::SceneObject> ForwardTransform;

  bool Decide() override { return EvaluateDistance(); }
  virtual bool EvaluateDistance();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
