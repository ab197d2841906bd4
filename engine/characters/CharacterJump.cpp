/*
 * Launches a jump by setting the vertical speed once, then tracks the flight until the character
 * is grounded again. JumpStart raises _jumping and clears _leftGround; ProcessAbility sets
 * _leftGround when it sees an airborne frame, and only a grounded frame after that ends the jump.
 * Steering borrows input and WalkSpeed from the character's CharacterMovement, which sets velocity
 * itself only on the ground.
 */
#include "engine/characters/CharacterJump.h"

#include <cmath>

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/Controller.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

bool CharacterJump::JumpStart() {
  Character* character = GetCharacter();
  Controller* controller = GetController();
  if (!AbilityAuthorized() || character == nullptr || controller == nullptr || !character->ConditionState) {
    return false;
  }
  const ConditionStates condition = character->ConditionState->CurrentState();
  if (condition != ConditionStates::Normal && condition != ConditionStates::ControlledMovement) return false;
  // Refusing heights of zero or less also keeps a negative number out of the square root below.
  if (!controller->IsGrounded() || JumpHeight <= 0.0f) return false;
  // v = √(2 g h) reaches JumpHeight from rest, against the controller's gravity whichever way it points.
  controller->SetVerticalVelocity(std::sqrt(2.0f * controller->GetGravity().Length() * JumpHeight));
  if (character->MovementState) character->MovementState->ChangeState(MovementStates::Jumping);
  _jumping = true;
  _leftGround = false;
  return true;
}

void CharacterJump::HandleInput() {
  const Character* character = GetCharacter();
  if (character == nullptr || character->IsAi()) return;
  const bool held = Platform::Input::GetAxisRaw(JumpAxisName) > 0.5f;
  // A press jumps; holding the key down does not bounce the character on landing.
  if (held && !_heldLastFrame) JumpStart();
  // Stored even when JumpStart refuses, so a key pressed in the air and held through the landing
  // does not jump; it has to be released and pressed again.
  _heldLastFrame = held;
}

void CharacterJump::ProcessAbility() {
  HandleInput();
  if (!_jumping) return;
  Character* character = GetCharacter();
  Controller* controller = GetController();
  if (character == nullptr || controller == nullptr) return;
  const bool grounded = controller->IsGrounded();
  if (!grounded) {
    _leftGround = true;
    // Steering in the air with the walker's input and speed; the vertical and depth speeds are kept.
    if (auto* walker = character->FindAbility<CharacterMovement>();
        walker != nullptr && AbilityAuthorized()) {
      const Platform::Vector3 v = controller->Velocity();
      const float input = walker->NormalizedSpeed().x;
      // Replaces the x speed instead of adding to it: WalkSpeed 6, AirControl 0.5 and input -1
      // give -3, and no input gives 0.
      controller->SetHorizontalVelocity({walker->WalkSpeed * AirControl * input, v.y, v.z});
    }
    return;
  }
  if (!_leftGround) return;  // the frame of the take-off: still on the ground
  _jumping = false;
  // A state that another ability set during the flight is kept; only Jumping is turned back into
  // Idle.
  if (character->MovementState && character->MovementState->CurrentState() == MovementStates::Jumping) {
    character->MovementState->ChangeState(MovementStates::Idle);
  }
}

void CharacterJump::InitializeAnimatorParameters() {
  RegisterAnimatorParameter("Jumping", Platform::AnimatorParameterType::Bool, _jumpingAnimationParameter);
}

void CharacterJump::UpdateAnimator() {
  if (Platform::Animator* animator = _animator.Get()) {
    // Follows the _jumping flag, not the movement state, so a state change in mid-air does not end
    // the animation.
    Tools::KVAnimatorExtensions::UpdateAnimatorBool(*animator, _jumpingAnimationParameter, _jumping,
                                                    AnimatorParameters(), PerformAnimatorSanityChecks());
  }
}

void CharacterJump::Describe(Platform::FieldVisitor& visitor) {
  CharacterAbility::Describe(visitor);
  visitor.Field("JumpHeight", JumpHeight,
                {.description = "height of a jump from rest", .unit = "world units", .min = 0});
  visitor.Field("AirControl", AirControl,
                {.description = "fraction of the walker's speed that input gives in the air", .min = 0});
  visitor.Field("JumpAxisName", JumpAxisName, {.description = "the input axis whose press jumps"});
}

}  // namespace Korvane::Engine
