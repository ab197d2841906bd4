#pragma once
// KVCharacterController: the Controller that moves its object with the engine's capsule mover (a
// CharacterMover on the same object). After every frame's work it applies its own gravity to the
// velocity, moves the capsule by velocity × frame time (the capsule slides along what it touches)
// and takes grounding from the capsule's result. During the move it counts each touched object once
// per frame and sums the contact normals of those on SurfaceLayers.
//
// Hooks: OnCreate finds the capsule mover and listens to its hits; OnFrame empties the contact list
// and resets ControllerState; OnLateFrame runs HandleGravity, Move, Clear. Without a capsule mover
// the object's name is logged once and the controller does nothing.

#include <cstdint>
#include <vector>

#include "engine/controllers/detail/GravityMover.h"
#include "platform/core/Ref.h"
#include "platform/physics/CharacterMover.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Korvane::Engine {

class KVCharacterController : public detail::GravityMover {
 public:
  std::int32_t GroundRayDistance = 1;  // configuration only

  /// The capsule mover moved (found on this object at creation, looked for again while missing).
  Platform::CharacterMover* CapsuleMover() const { return _mover.Get(); }

  /// Switches the capsule mover's collision detection off / on.
  void CollisionsOff() override;
  void CollisionsOn() override;

  /// Each hit the capsule reports: counted once per touched object per frame (EvaluateCollision).
  void OnCapsuleHit(const Platform::MoverHit& hit);
  /// Adds the hit's normal to SurfaceContact when the touched object is on SurfaceLayers.
  void EvaluateCollision(const Platform::MoverHit& hit);
  /// The objects touched so far this frame.
  const std::vector<const Platform::Transform*>& ContactList() const { return _contactList; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void Initialization();
  void FindMover();
  void FrameInitialization();
  void HandleGravity();
  void Move();
  bool HasMover();

  Platform::Ref<Platform::CharacterMover> _mover;
  // Compared, never dereferenced: a touched object may be gone by the next frame.
  std::vector<const Platform::Transform*> _contactList;
  bool _missingMoverReported = false;
};

}  // namespace Korvane::Engine
