/*
 * Steers after a moving object by reading its position afresh on each Move, so no path or earlier
 * position is stored. Both entering and leaving the state set the velocity to zero.
 */
#include "engine/ai/actions/AIActionMoveTowardsTarget.h"

#include "platform/log/Log.h"
#include "platform/math/VectorText.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIActionMoveTowardsTarget::Move() {
  Tools::AIBrain* brain = GetBrain();
  // The target may vanish between passes, so it is tested each time, before it is dereferenced.
  if (brain == nullptr || !brain->Target) {
    SetVelocity(Platform::Vector3::Zero());
    return;
  }
  const Platform::Vector3 target = brain->Target->GetTransform().GetPosition();
  const Platform::Vector3 here = GetSceneObject().GetTransform().GetPosition();
  // Built only when shown: this runs on every action pass.
  if (Platform::Vector3::Distance(target, here) > MinimumDistance &&
      Platform::Log::IsShown(Platform::LogLevel::Information)) {
    Platform::Log::Information("> AIActionMoveTowards moving player " + Platform::ToString(target) + " " +
                               Platform::ToString(here));
  }
  SteerTowards(target);
}

void AIActionMoveTowardsTarget::OnEnterState() {
  AIAction::OnEnterState();
  // Covers a state entered before the movement component was found; once it is found, this is
  // skipped.
  if (!_characterMovement) Initialization();
  SetVelocity(Platform::Vector3::Zero());
}

void AIActionMoveTowardsTarget::OnExitState() {
  AIAction::OnExitState();
  SetVelocity(Platform::Vector3::Zero());
}

}  // namespace Korvane::Engine
