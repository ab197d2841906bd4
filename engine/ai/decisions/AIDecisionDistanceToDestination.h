#pragma once
// AIDecisionDistanceToDestination: true when the distance from this object to the brain's
// DestinationPosition compares to Distance as ComparisonMode says. A destination of exactly
// (0, 0, 0) means none: the answer is false.

#include "engine/ai/ComparisonModes.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionDistanceToDestination : public Tools::AIDecision {
 public:
  using ComparisonModes = AIComparisonModes;

  ComparisonModes ComparisonMode = ComparisonModes::GreatherThan;
  float Distance = 0.0f;

  bool Decide() override { return EvaluateDistance(); }
  virtual bool EvaluateDistance();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
