#pragma once
// AIDecisionTimeInState: true once the brain has been in the current state for a random time
// between AfterTimeMin and AfterTimeMax seconds, drawn afresh on every visit to the state.

#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

class AIDecisionTimeInState : public Tools::AIDecision {
 public:
  float AfterTimeMin = 2.0f;
  float AfterTimeMax = 2.0f;

  bool Decide() override { return EvaluateTime(); }
  virtual bool EvaluateTime();
  /// Draws the time to wait in this visit.
  virtual void RandomizeTime();
  void Initialization() override { RandomizeTime(); }
  void OnEnterState() override;

  /// The time drawn for this visit.
  float GetRandomTime() const { return _randomTime; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  float _randomTime = 0.0f;
};

}  // namespace Korvane::Engine
