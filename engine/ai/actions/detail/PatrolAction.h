#pragma once
// What the two patrols share: their designer fields, the character, controller and walker they
// drive, the wall test and the reversal. Each patrol adds its own direction and movement.

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIAction.h"

namespace Korvane::Engine {

class Character;
class CharacterMovement;
class Controller;

namespace detail {

class PatrolAction : public Tools::AIAction {
 public:
  /// Reverse when the wall ray hits.
  bool ChangeDirectionOnWall = true;
  /// Reverse before walking off an edge (the side-view patrol's hole probe).
  bool AvoidFalling = false;
  /// Where the hole probe starts, relative to the object, mirrored with the walking direction in x.
  Platform::Vector3 HoleDetectionOffset;
  float HoleDetectionRaycastLength = 1.0f;
  /// Layers that count as walls (and as ground for the hole probe).
  std::uint32_t ObstaclesLayermask = 0;
  float ObstaclesDetectionRaycastLength = 0.5f;
  /// Not read.
  Platform::Vector3 ObstaclesDetectionRaycastOrigin{0.5f, 0.0f, 0.0f};
  /// Whether OnRevive puts the object back where it started.
  bool ResetPositionOnDeath = true;

  void PerformAction() override { Patrol(); }
  virtual void Patrol() = 0;
  /// Reverses when ChangeDirectionOnWall and the wall ray hits.
  virtual void CheckForWalls();
  virtual void CheckForHoles() {}
  virtual void ChangeDirection() = 0;
  virtual void OnRevive() = 0;
  /// Casts the wall ray; true when it hit.
  virtual bool DetectObstaclesRegularLayermask() = 0;
  /// Stops the walker (input x and y to 0).
  void OnExitState() override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Finds the controller and character on this object or its nearest ancestor, and the walker.
  void FindCharacter();
  /// False without a character, or while it is Frozen or Dead.
  bool CanPatrol() const;

  Platform::Ref<Controller> _controller;
  Platform::Ref<Character> _character;
  Platform::Ref<CharacterMovement> _characterMovement;
  Platform::Vector3 _initialScale;
};

}  // namespace detail
}  // namespace Korvane::Engine
