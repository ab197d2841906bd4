#pragma once
// AIDecisionHealth: carries a comparison of the character's hit points with HealthValue and a
// once-only switch for designers, but answers false: no state of the kit changes on it yet.

#include <cstdint>

#include "engine/ai/ComparisonModes.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionHealth : public Tools::AIDecision {
 public:
  using ComparisonModes = AIComparisonModes;

  ComparisonModes TrueIfHealthIs = ComparisonModes::StrictlyLowerThan;
  std::int32_t HealthValue = 0;
  bool OnlyOnce = true;

  bool Decide() override { return EvaluateHealth(); }
  virtual bool EvaluateHealth() { return false; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  bool _once = false;
};

}  // namespace Korvane::Engine
