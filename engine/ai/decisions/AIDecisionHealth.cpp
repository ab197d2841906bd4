/*
 * Hands the decision's three settings to the visitor; the answer itself is fixed in the header and
 * reads none of them.
 */
#include "engine/ai/decisions/AIDecisionHealth.h"

#include "platform/scene/FieldVisitor.h"
namespace Korvane::Engine {

void AIDecisionHealth::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("TrueIfHealthIs", TrueIfHealthIs);
  visitor.Field("HealthValue", HealthValue);
  visitor.Field("OnlyOnce", OnlyOnce);
}

}  // namespace Korvane::Engine
