#pragma once
// KVRigidBodyController: the Controller that drives a dynamic physics body on its object by handing
// it the controller's velocity on every physics step. The body's own velocity is never read back:
// only the grounded damping changes the velocity a contact has stopped. After every frame's work it
// casts its ground ray (from the centre of _collider's world box down to just below the box's bottom,
// GroundSkin further, against
// GroundLayerMask, triggers ignored), draws the ray as a blue debug line for one frame and applies
// its own gravity; on the ground a downward speed keeps 10 % per frame.
//
// Hooks: OnCreate finds the body and copies _useGravity into it; OnFrame resets ControllerState;
// OnLateFrame runs HandleGravity, Clear; OnPhysicsStep runs Move. Without a body the object's name is
// logged once and the controller does nothing. Without _collider the object's own solid collision
// shape places the ray (logged once).

#include "engine/controllers/detail/GravityMover.h"
#include "platform/core/Ref.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"

namespace Korvane::Engine {

class KVRigidBodyController : public detail::GravityMover {
 public:
  /// Copied once, at creation, into the body's switch for the engine's own gravity.
  bool _useGravity = false;
  /// The shape whose world bounding box places the ground ray.
  Platform::Ref<Platform::CollisionShape> _collider;

  /// The body driven (found on this object at creation, looked for again while missing).
  Platform::PhysicsBody* Body() const { return _rb.Get(); }

  /// Casts and draws the ground ray and stores the answer in the grounded flag.
  bool CheckGroundBelow();
  /// Switches the body's collision detection off / on.
  void CollisionsOff() override;
  void CollisionsOn() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;

 private:
  void Initialization();
  void FindBody();
  void HandleGravity();
  void Move();
  bool HasBody();
  Platform::CollisionShape* RayShape();

  Platform::Ref<Platform::PhysicsBody> _rb;
  bool _missingBodyReported = false;
  bool _missingColliderReported = false;
};

}  // namespace Korvane::Engine
