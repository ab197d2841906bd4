/*
 * Compares the brain's time in its state with a randomly drawn wait. The draw happens on
 * initialisation and on entering a state, not in EvaluateTime, so repeated evaluations within a
 * visit use the same wait.
 */
#include "engine/ai/decisions/AIDecisionTimeInState.h"

#include "platform/core/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

bool AIDecisionTimeInState::EvaluateTime() {
  Tools::AIBrain* brain = GetBrain();
  // With a drawn wait of 2 seconds, 1.9 gives false and 2.0 gives true.
  return brain != nullptr && brain->TimeInThisState >= _randomTime;
}

void AIDecisionTimeInState::RandomizeTime() {
  _randomTime = Platform::Random::Range(AfterTimeMin, AfterTimeMax);
}

void AIDecisionTimeInState::OnEnterState() {
  AIDecision::OnEnterState();
  RandomizeTime();
}

void AIDecisionTimeInState::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("AfterTimeMin", AfterTimeMin,
                {.description = "true after a time in the state drawn between AfterTimeMin and AfterTimeMax",
                 .unit = "seconds",
                 .min = 0});
  visitor.Field("AfterTimeMax", AfterTimeMax,
                {.description = "upper end of the drawn time", .unit = "seconds", .min = 0});
}

}  // namespace Korvane::Engine
