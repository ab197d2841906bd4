/*
 * Describes the health decision's settings to a visitor, after those of the base class; the
 * protected flag _once is not passed on, so a visitor does not see it.
 */
#include "engine/ai/decisions/AIDecisionHealth.h"

#include "platform/scene/FieldVisitor.h"
namespace Korvane::Engine {

void AIDecisionHealth::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("TrueIfHealthIs", TrueIfHealthIs,
                {.description = "how the character's hit points are compared with HealthValue"});
  visitor.Field("HealthValue", HealthValue,
                {.description = "the hit points the comparison uses", .unit = "hit points"});
  visitor.Field("OnlyOnce", OnlyOnce, {.description = "answer true at most once"});
}

}  // namespace Korvane::Engine
