/*
 * Hands the steering to the shared base and adds only the work of entering and leaving the state.
 */
#include "engine/ai/actions/AIActionMoveTowardsDestination.h"

namespace Korvane::Engine {

void AIActionMoveTowardsDestination::Move() {
  SteerTowardsDestination();
}

void AIActionMoveTowardsDestination::OnEnterState() {
  AIAction::OnEnterState();
  EnterTowardsDestination();
  // Starts the state at rest; movement begins with the first Move.
  SetVelocity(Platform::Vector3::Zero());
}

void AIActionMoveTowardsDestination::OnExitState() {
  AIAction::OnExitState();
  ExitTowardsDestination();
}

}  // namespace Korvane::Engine
