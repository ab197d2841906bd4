#pragma once
// KVKinematicRBController: the Controller that drives a kinematic physics body on its object. After
// every frame's work it casts its ground ray (from the object's position straight down,
// _groundRayLength + GroundSkin long, against GroundLayerMask, or the layer named "Ground" while the
// mask is empty; triggers ignored), applies its own gravity and asks the body to move by velocity ×
// frame time. A kinematic body passes through static geometry, so on the ground its downward move
// stops where its lowest shape meets the ground hit.
//
// Hooks: OnCreate finds the body and copies _useGravity into it; OnFrame resets ControllerState;
// OnLateFrame runs HandleGravity, Move, Clear. Without a body the object's name is logged once and
// the controller does nothing.

#include <cstdint>
#include <vector>

#include "engine/controllers/detail/GravityMover.h"
#include "platform/core/Ref.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"

namespace Korvane::Engine {

class KVKinematicRBController : public detail::GravityMover {
 public:
  std::int32_t GroundRayDistance = 1;  // configuration only
  /// Copied once, at creation, into the body's switch for the engine's own gravity.
  bool _useGravity = false;
  /// Length of the ground ray, world units.
  float _groundRayLength = 1.0f;

  /// The body moved (found on this object at creation, looked for again while missing).
  Platform::PhysicsBody* Body() const { return _rb.Get(); }

  /// Casts the ground ray and stores the answer in the grounded flag. Without a layer named "Ground"
  /// the ray is cast against GroundLayerMask.
  bool CheckGroundBelow();
  /// Switches the body's collision detection off / on.
  void CollisionsOff() override;
  void CollisionsOn() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void Initialization();
  void FindBody();
  void HandleGravity();
  void Move();
  bool HasBody();
  // World height of the bottom of the object's solid shapes (its position without any).
  float LowestPoint();

  Platform::Ref<Platform::PhysicsBody> _rb;
  float _groundHeight = 0.0f;                                    // where the last ground ray hit
  std::vector<Platform::Ref<Platform::CollisionShape>> _shapes;  // found on first need
  std::vector<Platform::CollisionShape*> _found;
  bool _missingBodyReported = false;
};

}  // namespace Korvane::Engine
