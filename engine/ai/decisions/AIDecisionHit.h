#pragma once
// AIDecisionHit: true once OnHit has been called NumberOfHits times in the current state visit.
// Whoever learns of the hits (a Health's hit delegate, for instance) calls OnHit.

#include <cstdint>

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionHit : public Tools::AIDecision {
 public:
  std::int32_t NumberOfHits = 1;

  bool Decide() override { return EvaluateHits(); }
  virtual bool EvaluateHits() { return _hitCounter >= NumberOfHits; }
  /// Counts one hit.
  virtual void OnHit() { ++_hitCounter; }
  void Initialization() override { _hitCounter = 0; }
  /// Resets the count; the base step is left out on purpose, so DecisionInProgress stays as it was.
  void OnEnterState() override { _hitCounter = 0; }
  void OnExitState() override;

  std::int32_t GetHitCounter() const { return _hitCounter; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  std::int32_t _hitCounter = 0;
};

}  // namespace Korvane::Engine
