/*
 * Turns the accepted input into velocity along x and y, whether or not the controller is grounded.
 */
#include "engine/characters/CharacterAirMovement.h"

#include "engine/controllers/Controller.h"

namespace Korvane::Engine {

void CharacterAirMovement::HandleMovement() {
  if (!BeginMovement()) return;
  // Both dereferences rely on BeginMovement having returned true, which proves that the state
  // machine and controller exist.
  auto& movement = *MovementState();
  Controller& controller = *_controller;
  const bool moving = _normalizedSpeed != Platform::Vector3::Zero();
  if (movement.CurrentState() == MovementStates::Idle && moving)
    movement.ChangeState(MovementStates::Walking);
  if (movement.CurrentState() != MovementStates::Idle && !moving) {
    movement.ChangeState(MovementStates::Idle);
    const Platform::Vector3 v = controller.Velocity();
    controller.SetHorizontalVelocity({0.0f, 0.0f, v.z});
  }
  if (movement.CurrentState() == MovementStates::Walking) {
    const Platform::Vector3 v = controller.Velocity();
    // With WalkSpeed 10, input (0.5, 1) and a z speed of 2, the velocity becomes (5, 10, 2).
    controller.SetHorizontalVelocity({WalkSpeed * _normalizedSpeed.x, WalkSpeed * _normalizedSpeed.y, v.z});
  }
}

}  // namespace Korvane::Engine
