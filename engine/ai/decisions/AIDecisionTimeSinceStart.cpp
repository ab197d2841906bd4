/*
 * Stores the game time at initialisation and compares the time elapsed since then with AfterTime.
 */
#include "engine/ai/decisions/AIDecisionTimeSinceStart.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

bool AIDecisionTimeSinceStart::EvaluateTime() {
  // Initialised at 10 with AfterTime 5, this turns true at 15; an AfterTime of 0 is true at once.
  return Platform::Time::GameTime() - _startTime >= AfterTime;
}

void AIDecisionTimeSinceStart::Initialization() {
  _startTime = Platform::Time::GameTime();
}

void AIDecisionTimeSinceStart::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field(
      "AfterTime", AfterTime,
      {.description = "true once this much game time has passed since start", .unit = "seconds", .min = 0});
}

}  // namespace Korvane::Engine
