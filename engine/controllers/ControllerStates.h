#pragma once
// ControllerStates: the collision and grounding flags a controller keeps for its users. The kit's
// movers write IsCollidingBelow every frame (their after-frame gravity step) and what Reset touches
// (their per-frame step); the other flags keep whatever a user writes into them.

#include <string>

namespace Korvane::Engine {

class ControllerStates {
 public:
  virtual ~ControllerStates() = default;

  bool IsCollidingRight = false;
  bool IsCollidingLeft = false;
  bool IsCollidingAbove = false;
  bool IsCollidingBelow = false;
  float DistanceToLeftCollider = 0.0f;
  float DistanceToRightCollider = 0.0f;
  /// Degrees.
  float LateralSlopeAngle = 0.0f;
  float BelowSlopeAngle = 0.0f;
  bool SlopeAngleOK = false;
  bool OnAMovingPlatform = false;
  bool IsFalling = false;
  bool IsJumping = false;
  bool WasGroundedLastFrame = false;
  bool WasTouchingTheCeilingLastFrame = false;
  bool JustGotGrounded = false;
  bool ColliderResized = false;
  bool TouchingLevelBounds = false;

  /// True when colliding on any of the four sides.
  bool HasCollisions() const {
    return IsCollidingRight || IsCollidingLeft || IsCollidingAbove || IsCollidingBelow;
  }
  /// The value of IsCollidingBelow.
  bool IsGrounded() const { return IsCollidingBelow; }

  /// "(controller: collidingRight:False ... isGrounded: False", with no closing parenthesis.
  virtual std::string ToString() const;
  /// Clears the per-frame flags (sides, slope, just-grounded), sets both distances to -1 and IsFalling;
  /// leaves IsCollidingBelow and the other lasting flags as they are.
  virtual void Reset();
};

}  // namespace Korvane::Engine
