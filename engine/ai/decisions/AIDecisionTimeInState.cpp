/*
 * Compares the brain's time in the current state with a wait drawn at initialization and again on
 * each state entry, so the threshold holds still between draws.
 */
#include "engine/ai/decisions/AIDecisionTimeInState.h"

#include "platform/core/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

bool AIDecisionTimeInState::EvaluateTime() {
  Tools::AIBrain* brain = GetBrain();
  return brain != nullptr && brain->TimeInThisState >= _randomTime;
}

void AIDecisionTimeInState::RandomizeTime() {
  // Equal bounds, such as the defaults of 2 and 2, give a fixed wait.
  _randomTime = Platform::Random::Range(AfterTimeMin, AfterTimeMax);
}

void AIDecisionTimeInState::OnEnterState() {
  AIDecision::OnEnterState();
  RandomizeTime();
}

void AIDecisionTimeInState::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("AfterTimeMin", AfterTimeMin);
  visitor.Field("AfterTimeMax", AfterTimeMax);
}

}  // namespace Korvane::Engine
