#pragma once
// AIDecisionTargetFacingAI: meant to ask whether the target faces this character; answers false.

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionTargetFacingAI : public Tools::AIDecision {
 public:
  bool Decide() override { return EvaluateTargetFacingDirection(); }
  virtual bool EvaluateTargetFacingDirection() { return false; }
};

}  // namespace Korvane::Engine
