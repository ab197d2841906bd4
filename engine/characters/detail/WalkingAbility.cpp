/*
 * Gathers movement input and prepares it for the walking abilities derived from it. Players fill
 * _movementInput from the input axes, AI characters through the two setters; BeginMovement then
 * filters it into _normalizedSpeed, which CharacterMovement turns into velocity and UpdateAnimator
 * reports as "Speed". Input is read before HandleMovement, so a player's key press acts in the
 * same frame.
 */
#include "engine/characters/detail/WalkingAbility.h"

#include "engine/characters/Character.h"
#include "engine/controllers/Controller.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine::detail {

namespace {
constexpr const char* _speedAnimationParameterName = "Speed";
constexpr const char* _walkingAnimationParameterName = "Walking";
constexpr const char* _idleAnimationParameterName = "Idle";
}  // namespace

void WalkingAbility::ProcessAbility() {
  HandleInput();
  HandleMovement();
}

// Returning early for AI characters keeps the axes from overwriting what SetAiMovementInput
// stored.
void WalkingAbility::HandleInput() {
  const Character* character = GetCharacter();
  if (character == nullptr || character->IsAi()) return;
  _movementInput.x = Platform::Input::GetAxisRaw("Horizontal");
  _movementInput.y = Platform::Input::GetAxisRaw("Vertical");
}

// Takes a direction on the ground plane: (3, 0, -2) is stored as x 3 and y -2, matching the axes,
// and the vertical part is dropped.
void WalkingAbility::SetAiMovementInput(Platform::Vector3 argVelocity) {
  _movementInput.x = argVelocity.x;
  _movementInput.y = argVelocity.z;
}

void WalkingAbility::SetAiMovementInput3d(Platform::Vector3 argVelocity) {
  _movementInput = argVelocity;
}

bool WalkingAbility::BeginMovement() {
  if (!AbilityAuthorized()) return false;
  // Despite its name the result is not scaled to length 1. With a threshold of 0.1, input (0.06,
  // 0) becomes zero while (0.6, 0.3) passes through unchanged.
  _normalizedSpeed = _movementInput.Length() > InputThreshold ? _movementInput : Platform::Vector3::Zero();
  auto* movement = MovementState();
  if (movement == nullptr) return false;  // no character: nothing to walk
  // Leaves Null even when no controller is found, since walking can start only from Idle.
  if (movement->CurrentState() == MovementStates::Null) movement->ChangeState(MovementStates::Idle);
  return HasController();
}

void WalkingAbility::InitializeAnimatorParameters() {
  RegisterAnimatorParameter(_speedAnimationParameterName, Platform::AnimatorParameterType::Float,
                            _speedAnimationParameter);
  RegisterAnimatorParameter(_walkingAnimationParameterName, Platform::AnimatorParameterType::Bool,
                            _walkingAnimationParameter);
  RegisterAnimatorParameter(_idleAnimationParameterName, Platform::AnimatorParameterType::Bool,
                            _idleAnimationParameter);
}

void WalkingAbility::UpdateAnimator() {
  Platform::Animator* animator = _animator.Get();
  auto* movement = MovementState();
  if (animator == nullptr || movement == nullptr) return;
  using namespace Tools::KVAnimatorExtensions;
  const HashSet& parameters = AnimatorParameters();
  const bool check = PerformAnimatorSanityChecks();
  // Writes the length of the filtered input, not a velocity: full input on one axis gives 1
  // whatever WalkSpeed is.
  UpdateAnimatorFloat(*animator, _speedAnimationParameter, _normalizedSpeed.Length(), parameters, check);
  UpdateAnimatorBool(*animator, _walkingAnimationParameter,
                     movement->CurrentState() == MovementStates::Walking, parameters, check);
  // In a state such as Jumping both "Walking" and "Idle" are written as false.
  UpdateAnimatorBool(*animator, _idleAnimationParameter, movement->CurrentState() == MovementStates::Idle,
                     parameters, check);
}

void WalkingAbility::Describe(Platform::FieldVisitor& visitor) {
  CharacterAbility::Describe(visitor);
  visitor.Field("RunSpeed", RunSpeed, {.description = "not read", .unit = "units per second"});
  visitor.Field("WalkSpeed", WalkSpeed,
                {.description = "walking speed at full input", .unit = "units per second", .min = 0});
  visitor.Field("InputThreshold", InputThreshold,
                {.description = "input lengths up to this count as no input", .min = 0, .max = 1});
}

}  // namespace Korvane::Engine::detail
