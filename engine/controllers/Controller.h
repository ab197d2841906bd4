#pragma once
// Controller: the component that moves a character's scene object. Characters, abilities, AI actions
// and weapons never touch physics themselves: they read and write the controller's velocity, ask
// whether it is grounded and read its ControllerStates. Exactly one controller sits on a character's
// object. The movers: KVCharacterController (capsule mover), KVKinematicRBController (kinematic
// body), KVRigidBodyController (dynamic body).

#include <cstdint>

#include "engine/controllers/ControllerStates.h"
#include "engine/health/CharacterLinks.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Korvane::Engine {

class Controller : public Platform::Component, public KVControllerLink {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Layers that count as ground for movers that cast their ground ray against a mask.
  std::uint32_t GroundLayerMask = 0;
  /// The controller's flags; owned for its whole life and never replaced.
  ControllerStates ControllerState;
  /// Layers whose contacts are summed into SurfaceContact.
  std::uint32_t SurfaceLayers = 0;
  /// Sum of the contact normals of this frame's move with objects on SurfaceLayers; cleared after it.
  Platform::Vector3 SurfaceContact;
  /// Number of normals summed into SurfaceContact.
  std::int32_t SurfaceContactCount = 0;

  // ---- Operations ---------------------------------------------------------------------------
  /// Current velocity, units per second; kept from frame to frame.
  virtual Platform::Vector3 Velocity() const { return _velocity; }
  virtual void SetVelocity(Platform::Vector3 velocity) { _velocity = velocity; }

  /// The result of the mover's most recent ground test.
  virtual bool IsGrounded() = 0;
  /// Replaces the whole velocity (all three components) with `velocity`.
  virtual void SetHorizontalVelocity(Platform::Vector3 velocity) = 0;
  /// Adds `velocity` to the whole velocity.
  virtual void AddHorizontalVelocity(Platform::Vector3 velocity) = 0;
  /// Makes the speed along the gravity axis `y`, measured against gravity; the rest is kept.
  virtual void SetVerticalVelocity(float y) = 0;
  /// Adds `y` against gravity (a negative `y` pushes along gravity).
  virtual void AddVerticalVelocity(float y) = 0;
  /// The mover's own gravity, units per second squared.
  virtual void SetGravity(Platform::Vector3 gravity) = 0;
  virtual Platform::Vector3 GetGravity() = 0;
  /// Turns the object one step towards facing its horizontal velocity (none while it has none).
  virtual void RotateTowardsVelocity() = 0;
  /// Switches collision detection of the mover's body off and on.
  void CollisionsOff() override = 0;
  void CollisionsOn() override = 0;

  void Describe(Platform::FieldVisitor& visitor) override;

 private:
  Platform::Vector3 _velocity;
};

}  // namespace Korvane::Engine
