#pragma once
// AIDecisionSetRandomDestination: sets the brain's DestinationPosition to a random point at Radius
// from this object in the x-y plane, and answers true.

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionSetRandomDestination : public Tools::AIDecision {
 public:
  float Radius = 3.0f;

  bool Decide() override { return SetRandomDestination(); }
  virtual bool SetRandomDestination();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
