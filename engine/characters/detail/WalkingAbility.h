#pragma once
// What the two walking abilities share: their input (raw axes for players, the AI's wish otherwise),
// the accepted speed of the frame and the "Speed", "Walking" and "Idle" parameters. Each walker adds
// its own HandleMovement.

#include "engine/characters/CharacterAbility.h"
#include "platform/math/Vector3.h"

namespace Korvane::Engine::detail {

class WalkingAbility : public CharacterAbility {
 public:
  float RunSpeed = 10.0f;  // configuration only
  /// Units per second per unit of input while walking.
  float WalkSpeed = 10.0f;
  /// Input lengths up to this count as no input.
  float InputThreshold = 0.1f;

  /// HandleInput, then HandleMovement.
  void ProcessAbility() override;
  /// Player characters: input x and y from the raw "Horizontal" and "Vertical" axes (z kept). AI
  /// characters keep what the AI last set.
  void HandleInput() override;
  /// Registers "Speed" (float), "Walking" and "Idle" (booleans).
  void InitializeAnimatorParameters() override;
  /// "Speed" = length of the accepted input; "Walking" and "Idle" from the movement state.
  void UpdateAnimator() override;
  /// Turns the input into the controller's velocity and the Idle / Walking states.
  virtual void HandleMovement() = 0;

  /// Input from a world velocity on the ground plane: x = v.x, y = v.z (z kept).
  void SetAiMovementInput(Platform::Vector3 argVelocity);
  /// Input = v, all three components.
  void SetAiMovementInput3d(Platform::Vector3 argVelocity);
  /// The value of AbilityAuthorized.
  bool CheckMoveConditions() const { return AbilityAuthorized(); }

  Platform::Vector3 MovementInput() const { return _movementInput; }
  /// The input accepted this frame ((0, 0, 0) when within InputThreshold).
  Platform::Vector3 NormalizedSpeed() const { return _normalizedSpeed; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Steps shared by both walkers: authorization, accepting the input, Null to Idle. False when the
  /// rest of HandleMovement must be skipped (not authorized, or no character or controller).
  bool BeginMovement();

  Platform::Vector3 _movementInput;
  Platform::Vector3 _normalizedSpeed;
  int _speedAnimationParameter = 0;
  int _walkingAnimationParameter = 0;
  int _idleAnimationParameter = 0;
};

}  // namespace Korvane::Engine::detail
