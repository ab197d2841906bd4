/*
 * Turns the input filtered by BeginMovement into Idle and Walking changes and a ground velocity,
 * leaving the vertical speed as it was.
 */
#include "engine/characters/CharacterMovement.h"

#include "engine/controllers/Controller.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

void CharacterMovement::HandleMovement() {
  if (!BeginMovement()) return;
  // Both dereferences rely on BeginMovement having returned true, which means the state machine
  // and _controller were found.
  auto& movement = *MovementState();
  Controller& controller = *_controller;
  // Each step reads the state as the previous one left it: Null, Idle and Walking in one frame.
  const bool grounded = controller.ControllerState.IsGrounded();
  const bool moving = _normalizedSpeed != Platform::Vector3::Zero();
  if (grounded && movement.CurrentState() == MovementStates::Idle && moving) {
    movement.ChangeState(MovementStates::Walking);
  }
  if (grounded && movement.CurrentState() != MovementStates::Idle && !moving) {
    movement.ChangeState(MovementStates::Idle);
    const Platform::Vector3 v = controller.Velocity();
    // Runs only on the change to Idle; later idle frames leave the velocity alone.
    controller.SetHorizontalVelocity({0.0f, v.y, 0.0f});
  }
  if (grounded && movement.CurrentState() == MovementStates::Walking) {
    const Platform::Vector3 v = controller.Velocity();
    // Input y becomes world z: WalkSpeed 4 with input (0.5, -1) gives x 2 and z -4.
    controller.SetHorizontalVelocity({WalkSpeed * _normalizedSpeed.x, v.y, WalkSpeed * _normalizedSpeed.y});
    if (RotateTowardsVelocity) controller.RotateTowardsVelocity();
  }
}

void CharacterMovement::Describe(Platform::FieldVisitor& visitor) {
  WalkingAbility::Describe(visitor);
  visitor.Field("RotateTowardsVelocity", RotateTowardsVelocity,
                {.description = "turn the character towards its velocity while walking"});
}

}  // namespace Korvane::Engine
