#include "engine/controllers/KVRigidBodyController.h"

#include "platform/debug/Debug.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void KVRigidBodyController::OnCreate() {
  Initialization();
}

void KVRigidBodyController::Initialization() {
  FindBody();
}

void KVRigidBodyController::FindBody() {
  _rb.Reset(GetSceneObject().GetComponent<Platform::PhysicsBody>());
  if (_rb) _rb->SetUseGravity(_useGravity);
}

void KVRigidBodyController::OnFrame() {
  ControllerState.Reset();
}

void KVRigidBodyController::OnLateFrame() {
  if (!HasBody()) return;
  HandleGravity();
  Clear();
}

void KVRigidBodyController::OnPhysicsStep() {
  if (!HasBody()) return;
  Move();
}

Platform::CollisionShape* KVRigidBodyController::RayShape() {
  if (_collider) return _collider.Get();
  // Without a collider set, the object's own solid shape is the one the body stands on.
  Platform::CollisionShape* own = nullptr;
  for (std::size_t i = 0; i < GetSceneObject().GetComponentCount() && own == nullptr; ++i) {
    auto* shape = dynamic_cast<Platform::CollisionShape*>(&GetSceneObject().GetComponentAt(i));
    if (shape != nullptr && !shape->IsDestroyed() && !shape->IsTrigger()) own = shape;
  }
  if (!_missingColliderReported) {
    _missingColliderReported = true;
    Platform::Log::Warning("[KVRigidBodyController] " + GetName() + " has no _collider set: " +
                           (own != nullptr ? "its own collision shape places the ground ray"
                                           : "it has no collision shape either and is never grounded"));
  }
  return own;
}

bool KVRigidBodyController::CheckGroundBelow() {
  Platform::CollisionShape* shape = RayShape();
  if (shape == nullptr) {
    _isGrounded = false;
    return false;
  }
  const Platform::Bounds box = shape->GetBounds();
  // A body resting on the ground touches it exactly at the box's bottom, where a ray of exactly half
  // the height may miss by rounding: the ray reaches a hair further, well below what hovering is.
  const float length = box.Size().y * 0.5f + GroundSkin;
  const Platform::Vector3 origin = box.center;
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(GetSceneObject().GetEngine());
  _isGrounded = world.Raycast(origin, Platform::Vector3::Down(), length, GroundLayerMask,
                              Platform::QueryTriggers::Ignore);
  Platform::Debug::DrawLine(origin, origin + Platform::Vector3::Down() * length,
                            Platform::Color(0.0f, 0.0f, 1.0f, 1.0f), Platform::Time::FrameTime());
  return _isGrounded;
}

void KVRigidBodyController::HandleGravity() {
  CheckGroundBelow();
  if (!_isGrounded) {
    ControllerState.IsCollidingBelow = false;
    SetVelocity(Velocity() + Gravity * Platform::Time::FrameTime());
    return;
  }
  ControllerState.IsCollidingBelow = true;
  // A landed body keeps a tenth of its downward speed each frame: it settles and never speeds up.
  if (Velocity().y < 0.0f) AddVerticalVelocity(Velocity().y * -0.9f);
}

void KVRigidBodyController::Move() {
  _rb->SetVelocity(Velocity());
}

void KVRigidBodyController::CollisionsOff() {
  if (HasBody()) _rb->SetDetectCollisions(false);
}

void KVRigidBodyController::CollisionsOn() {
  if (HasBody()) _rb->SetDetectCollisions(true);
}

bool KVRigidBodyController::HasBody() {
  if (_rb) return true;
  // A body added after the controller (objects built in code) is found on first need.
  FindBody();
  if (_rb) return true;
  if (!_missingBodyReported) {
    _missingBodyReported = true;
    Platform::Log::Warning("[KVRigidBodyController] " + GetName() +
                           " has no PhysicsBody on its object: it is not moved");
  }
  return false;
}

void KVRigidBodyController::Describe(Platform::FieldVisitor& visitor) {
  GravityMover::Describe(visitor);
  visitor.Field("_useGravity", _useGravity,
                {.description = "switches the body's own engine gravity on at creation"});
  visitor.Field("_collider", _collider,
                {.description = "the shape whose bounding box places the ground ray"});
}

}  // namespace Korvane::Engine
