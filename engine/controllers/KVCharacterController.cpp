/*
 * Each frame starts with an empty contact list and reset states, and ends with gravity applied to
 * the velocity and the capsule moved by it. Hits come back through OnCapsuleHit, which drops
 * repeats, and EvaluateCollision, which filters by layer and sums normals. The frame's move and
 * the collision switches ask HasMover first, so without a capsule they have no effect.
 */
#include "engine/controllers/KVCharacterController.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void KVCharacterController::OnCreate() {
  Initialization();
}

void KVCharacterController::Initialization() {
  _contactList.clear();
  _contactList.reserve(8);
  FindMover();
}

void KVCharacterController::FindMover() {
  _mover.Reset(GetSceneObject().GetComponent<Platform::CharacterMover>());
  if (_mover) _mover->OnHit.Add(this, &KVCharacterController::OnCapsuleHit);
}

// The subscription refers to this controller, so it has to end before the controller does.
void KVCharacterController::OnDestroy() {
  if (_mover) _mover->OnHit.Remove(this, &KVCharacterController::OnCapsuleHit);
}

void KVCharacterController::OnFrame() {
  FrameInitialization();
}

void KVCharacterController::FrameInitialization() {
  _contactList.clear();
  ControllerState.Reset();
}

// Gravity comes before Move so that this frame's change of velocity is already in the step; Clear
// comes last because hits during Move fill the surface sums.
void KVCharacterController::OnLateFrame() {
  if (!HasMover()) return;
  HandleGravity();
  Move();
  Clear();
}

void KVCharacterController::HandleGravity() {
  // Move has not run yet this frame, so the capsule answers from an earlier move.
  _isGrounded = _mover->IsGrounded();
  ApplyGravity(_isGrounded);
}

void KVCharacterController::Move() {
  _mover->Move(Velocity() * Platform::Time::FrameTime());
}

void KVCharacterController::OnCapsuleHit(const Platform::MoverHit& hit) {
  if (hit.object == nullptr) return;
  const Platform::Transform* touched = &hit.object->GetTransform();
  // Only an object's first hit in a frame counts: a second one with a different normal, as in a
  // corner of one mesh, is not summed.
  if (std::find(_contactList.begin(), _contactList.end(), touched) != _contactList.end()) return;
  _contactList.push_back(touched);
  EvaluateCollision(hit);
}

void KVCharacterController::EvaluateCollision(const Platform::MoverHit& hit) {
  if (hit.object == nullptr || !Platform::Layers::Contains(SurfaceLayers, hit.object->GetLayer())) return;
  SurfaceContact += hit.normal;
  SurfaceContactCount += 1;
}

void KVCharacterController::CollisionsOff() {
  if (HasMover()) _mover->SetDetectCollisions(false);
}

void KVCharacterController::CollisionsOn() {
  if (HasMover()) _mover->SetDetectCollisions(true);
}

bool KVCharacterController::HasMover() {
  if (_mover) return true;
  // A capsule mover added after the controller (objects built in code) is found on first need.
  FindMover();
  if (_mover) return true;
  if (!_missingMoverReported) {
    _missingMoverReported = true;
    Platform::Log::Warning("[KVCharacterController] " + GetName() +
                           " has no CharacterMover on its object: it is not moved");
  }
  return false;
}

void KVCharacterController::Describe(Platform::FieldVisitor& visitor) {
  GravityMover::Describe(visitor);
  visitor.Field("GroundRayDistance", GroundRayDistance, {.description = "not read by this mover"});
}

}  // namespace Korvane::Engine
