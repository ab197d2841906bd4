#include "engine/controllers/KVKinematicRBController.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void KVKinematicRBController::OnCreate() {
  Initialization();
}

void KVKinematicRBController::Initialization() {
  FindBody();
}

void KVKinematicRBController::FindBody() {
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
  // GroundLayerMask, as the other movers: a character on the kit's Platforms layer stands on it.
  // A mover whose mask names no layer falls back on the layer named "Ground" (looked up on every
  // call, as layer names change with the scene's layer settings).
  std::uint32_t mask = GroundLayerMask;
  if (mask == 0) {
    const int ground = Platform::Layers::NameToLayer("Ground");
    if (ground >= 0) mask = Platform::Layers::Bit(ground);
  }
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(GetSceneObject().GetEngine());
  Platform::RaycastHit hit;
  _isGrounded = world.Raycast(GetTransform().GetPosition(), Platform::Vector3::Down(), hit,
                              _groundRayLength + GroundSkin, mask, Platform::QueryTriggers::Ignore);
  _groundHeight = hit.point.y;
  return _isGrounded;
}

float KVKinematicRBController::LowestPoint() {
  // The solid shapes moving with the body: its own object's and those of children without a body.
  if (_shapes.empty()) {
    GetSceneObject().GetComponentsInChildren<Platform::CollisionShape>(_found, true);
    for (Platform::CollisionShape* shape : _found) {
      if (!shape->IsTrigger() && shape->GetAttachedBody() == _rb.Get()) _shapes.emplace_back(shape);
    }
  }
  bool any = false;
  float lowest = 0.0f;
  for (const Platform::Ref<Platform::CollisionShape>& ref : _shapes) {
    const Platform::CollisionShape* shape = ref.Get();
    if (shape == nullptr || !shape->IsActiveAndEnabled() || shape->IsTrigger()) continue;
    const float bottom = shape->GetBounds().Min().y;
    lowest = any ? std::min(lowest, bottom) : bottom;
    any = true;
  }
  return any ? lowest : GetTransform().GetPosition().y;
}

void KVKinematicRBController::HandleGravity() {
  ApplyGravity(CheckGroundBelow());
}

void KVKinematicRBController::Move() {
  Platform::Vector3 displacement = Velocity() * Platform::Time::FrameTime();
  // A kinematic body passes through static geometry: on the ground it found, it would keep its
  // landing speed and sink through. Its lowest shape stops on the ground instead (or climbs back
  // onto it when it was already below).
  if (_isGrounded && displacement.y < 0.0f) {
    const float room = LowestPoint() - _groundHeight;
    displacement.y = std::max(displacement.y, -room);
  }
  // The body's position includes a move asked for earlier that no physics step has made yet.
  _rb->MovePosition(_rb->GetPosition() + displacement);
}

void KVKinematicRBController::CollisionsOff() {
  if (HasBody()) _rb->SetDetectCollisions(false);
}

void KVKinematicRBController::CollisionsOn() {
  if (HasBody()) _rb->SetDetectCollisions(true);
}

bool KVKinematicRBController::HasBody() {
  if (_rb) return true;
  // A body added after the controller (objects built in code) is found on first need.
  FindBody();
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
  visitor.Field("GroundRayDistance", GroundRayDistance, {.description = "not read by this mover"});
  visitor.Field("_useGravity", _useGravity,
                {.description = "switches the body's own engine gravity on at creation"});
  visitor.Field("_groundRayLength", _groundRayLength,
                {.description = "length of the ray cast down to find the ground", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
