/*
 * Walks a character along x by rewriting its movement input on each pass, after the wall and hole
 * checks have had their chance to flip the direction. Initialization must come first: it finds the
 * character and stores the direction, start position and scale. The checks and the movement share
 * only _direction, so a reversal takes effect in the same pass.
 */
#include "engine/ai/actions/AIActionPatrol.h"

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/Controller.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Engine {

void AIActionPatrol::Initialization() {
  FindCharacter();
  const Platform::Transform& self = GetSceneObject().GetTransform();
  const Platform::Vector3 position = self.GetPosition();
  _startPosition = {position.x, position.y};
  const Platform::SceneObject& body = _character ? _character->GetSceneObject() : GetSceneObject();
  const Platform::Vector3 forward = body.GetTransform().Forward();
  // Only x and y are kept, so a body facing straight along z gets a zero direction and Patrol
  // gives it no x input.
  _direction = _initialDirection = {forward.x, forward.y};
  _initialScale = self.GetLocalScale();
}

void AIActionPatrol::Patrol() {
  if (!CanPatrol()) return;
  CheckForWalls();
  CheckForHoles();
  if (!_characterMovement) return;
  const float length = _direction.Length();
  // Starts from the current input so that its z survives; x and y are replaced below.
  Platform::Vector3 input = _characterMovement->MovementInput();
  input.x = length > 0.00001f ? _direction.x / length : 0.0f;
  input.y = 0.0f;
  _characterMovement->SetAiMovementInput3d(input);
}

void AIActionPatrol::CheckForWalls() {
  if (ChangeDirectionOnWall && DetectObstaclesRegularLayermask()) {
    Platform::Log::Information("CHangin");
    ChangeDirection();
  }
}

bool AIActionPatrol::DetectObstaclesRegularLayermask() {
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return false;
  const Platform::Transform& self = GetSceneObject().GetTransform();
  // Trigger volumes (damage areas, pickups) are not walls.
  return world->Raycast(self.GetPosition() + Platform::Vector3::Up() * 0.5f, self.Forward(),
                        ObstaclesDetectionRaycastLength, ObstaclesLayermask, Platform::QueryTriggers::Ignore);
}

void AIActionPatrol::CheckForHoles() {
  // In the air the probe could miss the ground below and reverse the walker without an edge being
  // there.
  if (!AvoidFalling || !_controller || !_controller->IsGrounded()) return;
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  if (world == nullptr) return;
  // The probe looks down from ahead of the walker, on the side it is walking to.
  const float side = _direction.x < 0.0f ? -1.0f : 1.0f;
  // Mirrors the offset in x only: an offset of 0.5 becomes -0.5 when walking left, and a zero
  // direction probes the positive side.
  const Platform::Vector3 offset{HoleDetectionOffset.x * side, HoleDetectionOffset.y, HoleDetectionOffset.z};
  // The ground must be on ObstaclesLayermask and within the ray's length, otherwise it counts as a
  // hole.
  const bool ground =
      world->Raycast(GetSceneObject().GetTransform().GetPosition() + offset, Platform::Vector3::Down(),
                     HoleDetectionRaycastLength, ObstaclesLayermask, Platform::QueryTriggers::Ignore);
  if (!ground) ChangeDirection();
}

void AIActionPatrol::OnRevive() {
  Platform::Transform& self = GetSceneObject().GetTransform();
  const Platform::Vector3 forward = self.Forward();
  _direction = {forward.x, forward.y};
  self.SetLocalScale(_initialScale);
  // The stored start has no z, so the object returns to the z = 0 plane.
  if (ResetPositionOnDeath) self.SetPosition({_startPosition.x, _startPosition.y, 0.0f});
}

}  // namespace Korvane::Engine
