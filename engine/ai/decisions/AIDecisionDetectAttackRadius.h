#pragma once
// AIDecisionDetectAttackRadius: true when the brain's Target is strictly closer to this object than
// _attackRadius (with the default 0, never).

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionDetectAttackRadius : public Tools::AIDecision {
 public:
  float _attackRadius = 0.0f;

  bool Decide() override { return DetectTargetToAttack(); }
  bool DetectTargetToAttack();

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
