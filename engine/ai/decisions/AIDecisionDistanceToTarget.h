#pragma once
// AIDecisionDistanceToTarget: true when the distance from this object to the brain's Target
// compares to Distance as ComparisonMode says; false without a target (an inactive target is
// dropped from the brain first).

#include "engine/ai/ComparisonModes.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionDistanceToTarget : public Tools::AIDecision {
 public:
  using ComparisonModes = AIComparisonModes;

  ComparisonModes ComparisonMode = ComparisonModes::GreatherThan;
  float Distance = 0.0f;

  bool Decide() override { return EvaluateDistance(); }
  virtual bool EvaluateDistance();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
