#include "engine/controllers/KVKinematicRBController.h"

#include "platform/data/FieldVisitor.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void KVKinematicRBController::OnCreate() {
  Initialization();
}

void KVKinematicRBController::Initialization() {
  _rb.Reset(GetSceneObject().GetComponent<Platform::PhysicsBody>());
  if (_rb) _rb->SetUseGravity(_useGravity);
}

void KVKinematicRBController::OnFrame() {
  ControllerState.Reset();
}

void KVKinematicRBController::OnLateFrame() {
  if (!HasBody()) return;
  HandleGravity();
  Move();
  Clear();
}

bool KVKinematicRBController::CheckGroundBelow() {
  // Looked up on every call, as layer names may change with the scene's layer settings.
  const int ground = Platform::Layers::NameToLayer("Ground");
  const std::uint32_t mask = ground >= 0 ? Platform::Layers::Bit(ground) : GroundLayerMask;
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(GetSceneObject().GetEngine());
  _isGrounded = world.Raycast(GetTransform().GetPosition(), Platform::Vector3::Down(), _groundRayLength, mask,
                              Platform::QueryTriggers::Ignore);
  return _isGrounded;
}

void KVKinematicRBController::HandleGravity() {
  ApplyGravity(CheckGroundBelow());
}

void KVKinematicRBController::Move() {
  // The body's position includes a move asked for earlier that no physics step has made yet.
  _rb->MovePosition(_rb->GetPosition() + Velocity() * Platform::Time::FrameTime());
}

void KVKinematicRBController::CollisionsOff() {
  if (HasBody()) _rb->SetDetectCollisions(false);
}

void KVKinematicRBController::CollisionsOn() {
  if (HasBody()) _rb->SetDetectCollisions(true);
}

bool KVKinematicRBController::HasBody() {
  if (_rb) return true;
  if (!_missingBodyReported) {
    _missingBodyReported = true;
    Platform::Log::Warning("[KVKinematicRBController] " + GetName() +
                           " has no PhysicsBody on its object: it is not moved");
  }
  return false;
}

void KVKinematicRBController::Describe(Platform::FieldVisitor& visitor) {
  GravityMover::Describe(visitor);
  visitor.Field("GroundRayDistance", GroundRayDistance);
  visitor.Field("_useGravity", _useGravity);
  visitor.Field("_groundRayLength", _groundRayLength);
}

}  // namespace Korvane::Engine
