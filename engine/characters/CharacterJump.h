#pragma once
// CharacterJump: lets a character jump off the ground to JumpHeight under its controller's own
// gravity, and steer in the air. A player character jumps when the "Jump" input axis (by default
// the Up and W keys, a controller's north button, an on-screen button writing that button) is
// pressed; an AI character, or any other caller, calls JumpStart.
//
// A jump sets the movement state Jumping and the controller's vertical speed to
// √(2 × |gravity| × JumpHeight); while airborne the horizontal input moves the character at
// AirControl × the walker's WalkSpeed; on landing the state returns to Idle, so the walker takes
// over again. Only from the ground, only in the Normal or ControlledMovement condition, only while
// authorized.

#include <string>

#include "engine/characters/CharacterAbility.h"

namespace Korvane::Engine {

class CharacterMovement;

class CharacterJump : public CharacterAbility {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Height of a jump from rest, world units.
  float JumpHeight = 2.5f;
  /// Fraction of the walker's WalkSpeed that horizontal input gives in the air (0: no steering).
  float AirControl = 1.0f;
  /// The input axis whose press jumps (player characters).
  std::string JumpAxisName = "Jump";

  // ---- Operations ---------------------------------------------------------------------------
  /// Jumps when allowed now (see the class comment); true when it did.
  bool JumpStart();
  /// True from a jump until the character lands.
  bool IsJumping() const { return _jumping; }

  /// Reads the jump axis of a player character: a press (not a hold) jumps.
  void HandleInput() override;
  /// HandleInput, then air steering and landing.
  void ProcessAbility() override;
  /// Registers "Jumping" (boolean).
  void InitializeAnimatorParameters() override;
  /// "Jumping" while in the air from a jump.
  void UpdateAnimator() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 private:
  bool _jumping = false;
  bool _leftGround = false;
  bool _heldLastFrame = false;
  int _jumpingAnimationParameter = 0;
};

}  // namespace Korvane::Engine
