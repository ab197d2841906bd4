#pragma once
// The velocity arithmetic the three movers share: their own gravity (the engine's is not used), the
// set and add operations along and across the gravity axis, and the turn towards the velocity.
// Gravity's unit vector ĝ is Gravity / |Gravity|, or the zero vector when |Gravity| <= 0.00001, so a
// mover without gravity leaves the vertical operations without effect.

#include "engine/controllers/Controller.h"
#include "platform/math/Vector3.h"

namespace Korvane::Engine::detail {

class GravityMover : public Controller {
 public:
  /// How far past their nominal end the bodies' ground rays reach, world units: a body resting
  /// exactly on the ground, where a ray of exactly that length may miss by rounding, counts as
  /// grounded; one hovering a hundredth above does not.
  static constexpr float GroundSkin = 0.002f;

  /// Rotation speed factor of RotateTowardsVelocity, per second.
  float RotationLerpFactor = 0.5f;
  /// Fraction of |Gravity| pushed down, as a speed, on a grounded body whose vertical speed is 0.
  float GravityOnGroundMultiplier = 0.1f;
  /// This mover's gravity, units per second squared.
  Platform::Vector3 Gravity{0.0f, -9.81f, 0.0f};

  /// The result of the last ground test.
  bool IsGrounded() override { return _isGrounded; }
  void SetHorizontalVelocity(Platform::Vector3 velocity) override;
  void AddHorizontalVelocity(Platform::Vector3 velocity) override;
  void SetVerticalVelocity(float y) override;
  void AddVerticalVelocity(float y) override;
  void SetGravity(Platform::Vector3 gravity) override { Gravity = gravity; }
  Platform::Vector3 GetGravity() override { return Gravity; }
  /// Slerps the rotation towards looking along (Velocity.x, 0, Velocity.z) by RotationLerpFactor ×
  /// frame time. Without horizontal velocity there is no direction to face: the rotation is kept.
  void RotateTowardsVelocity() override;

  /// ĝ of the current Gravity.
  Platform::Vector3 UnitGravity() const;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// The gravity step once the ground test has run: on the ground sets IsCollidingBelow and pushes
  /// down by Gravity × GravityOnGroundMultiplier when the vertical speed is exactly 0; in the air
  /// clears it and adds Gravity × frame time.
  void ApplyGravity(bool grounded);
  /// SurfaceContact = (0, 0, 0), SurfaceContactCount = 0.
  void Clear();

  bool _isGrounded = false;
};

}  // namespace Korvane::Engine::detail
