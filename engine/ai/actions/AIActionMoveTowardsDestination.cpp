#include "engine/ai/actions/AIActionMoveTowardsDestination.h"

#include "platform/log/Log.h"
#include "platform/math/VectorText.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIActionMoveTowardsDestination::Move() {
  Tools::AIBrain* brain = GetBrain();
  if (brain == nullptr || brain->DestinationPosition == Platform::Vector3::Zero()) {
    SetVelocity(Platform::Vector3::Zero());
    return;
  }
  // Built only when shown: this runs on every action pass.
  if (Platform::Log::IsShown(Platform::LogLevel::Information)) {
    Platform::Log::Information("> destination position " + Platform::ToString(brain->DestinationPosition));
  }
  SteerTowards(brain->DestinationPosition);
}

void AIActionMoveTowardsDestination::OnEnterState() {
  AIAction::OnEnterState();
  if (!_characterMovement) Initialization();
  if (Tools::AIBrain* brain = GetBrain()) {
    Platform::Log::Information("> moveing towards " + Platform::ToString(brain->DestinationPosition));
  }
  SetVelocity(Platform::Vector3::Zero());
}

void AIActionMoveTowardsDestination::OnExitState() {
  AIAction::OnExitState();
  if (Tools::AIBrain* brain = GetBrain()) brain->Target = {};
  StopWithLog();
}

}  // namespace Korvane::Engine
