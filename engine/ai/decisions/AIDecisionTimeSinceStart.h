#pragma once
// AIDecisionTimeSinceStart: true once AfterTime seconds of game time have passed since the
// decision was last initialised (before its first frame, and whenever the brain resets).

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionTimeSinceStart : public Tools::AIDecision {
 public:
  float AfterTime = 0.0f;

  bool Decide() override { return EvaluateTime(); }
  virtual bool EvaluateTime();
  void Initialization() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  double _startTime = 0.0;
};

}  // namespace Korvane::Engine
