/*
 * Drives a character along a stored direction and adds a timed jump. Initialization must run
 * first, since it fills the start position, scale and direction that the other methods use. On
 * each pass Patrol runs the wall and hole checks, sends the direction as movement input, then
 * counts grounded time towards the next jump. OnRevive takes the direction afresh from the object.
 */
#include "engine/ai/actions/AIActionJumpPatrol.h"

#include <cmath>

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/Controller.h"
#include "platform/debug/Debug.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Engine {

void AIActionJumpPatrol::Initialization() {
  FindCharacter();
  const Platform::Transform& self = GetSceneObject().GetTransform();
  _startPosition = self.GetPosition();
  const Platform::SceneObject& body = _character ? _character->GetSceneObject() : GetSceneObject();
  _direction = _initialDirection = body.GetTransform().Forward();
  _initialScale = self.GetLocalScale();
}

void AIActionJumpPatrol::Patrol() {
  if (!CanPatrol()) return;
  // Both checks come before _direction is read, so a reversal made in them already steers this
  // pass.
  CheckForWalls();
  CheckForHoles();
  const float length = _direction.Length();
  // A near-zero direction gives zero input instead of a division by almost nothing.
  const Platform::Vector3 u = length > 0.00001f ? _direction / length : Platform::Vector3::Zero();
  if (_characterMovement) _characterMovement->SetAiMovementInput(u);
  // Time in the air is not counted, so JumpDelay runs from landing; at 0 a jump follows on each
  // grounded pass.
  if (!_controller || !_controller->IsGrounded()) return;
  _jumpTimer += Platform::Time::FrameTime();
  if (_jumpTimer >= JumpDelay) {
    // v = sqrt(2 g h) reaches JumpHeight under the controller's own gravity, whichever way it
    // points (the controller jumps against it).
    const float g = _controller->GetGravity().Length();
    // With JumpHeight 2 and gravity 9.81 this is sqrt(39.24), about 6.26 units per second.
    if (JumpHeight > 0.0f) _controller->AddVerticalVelocity(std::sqrt(2.0f * g * JumpHeight));
    _jumpTimer = 0.0f;
  }
}

bool AIActionJumpPatrol::DetectObstaclesRegularLayermask() {
  Platform::PhysicsWorld* world = Platform::PhysicsWorld::Find(GetEngine());
  // Without a physics world or a direction there is nothing to cast, which counts as no wall.
  if (world == nullptr || _direction == Platform::Vector3::Zero()) return false;
  const Platform::Vector3 origin =
      GetSceneObject().GetTransform().GetPosition() + Platform::Vector3::Up() * 0.5f;
  Platform::Debug::DrawLine(origin, origin + _direction * ObstaclesDetectionRaycastLength,
                            Platform::Color(1, 0, 0, 1), Platform::Time::FrameTime());
  // Trigger volumes (damage areas, pickups) are not walls.
  return world->Raycast(origin, _direction, ObstaclesDetectionRaycastLength, ObstaclesLayermask,
                        Platform::QueryTriggers::Ignore);
}

void AIActionJumpPatrol::OnRevive() {
  Platform::Transform& self = GetSceneObject().GetTransform();
  _direction = self.Forward();
  self.SetLocalScale(_initialScale);
  if (ResetPositionOnDeath) self.SetPosition(_startPosition);
}

void AIActionJumpPatrol::Describe(Platform::FieldVisitor& visitor) {
  PatrolAction::Describe(visitor);
  visitor.Field("JumpDelay", JumpDelay,
                {.description = "time on the ground between two jumps", .unit = "seconds", .min = 0});
  visitor.Field("JumpHeight", JumpHeight, {.description = "height of each jump", .unit = "units", .min = 0});
}

}  // namespace Korvane::Engine
