/*
 * Serves as a decision for its side effect: each evaluation draws a new random point around this
 * object, hands it to the brain and logs it. Evaluating again replaces the earlier destination,
 * whether or not it was reached.
 */
#include "engine/ai/decisions/AIDecisionSetRandomDestination.h"

#include "platform/log/Log.h"
#include "platform/math/VectorText.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"
#include "tools/helpers/KVMaths.h"

namespace Korvane::Engine {

bool AIDecisionSetRandomDestination::SetRandomDestination() {
  const Platform::Vector3 destination =
      Tools::KVMaths::RandomPointOnCircle(Radius, GetSceneObject().GetTransform().GetPosition());
  // Without a brain the point is only logged, and the answer is still true.
  if (Tools::AIBrain* brain = GetBrain()) brain->DestinationPosition = destination;
  Platform::Log::Information("> radnom set destination " + Platform::ToString(destination));
  return true;
}

void AIDecisionSetRandomDestination::Describe(Platform::FieldVisitor& visitor) {
  AIDecision::Describe(visitor);
  visitor.Field("Radius", Radius,
                {.description = "picks a destination at most this far from the character, and answers true",
                 .unit = "units",
                 .min = 0});
}

}  // namespace Korvane::Engine
