#pragma once
// AIActionJumpPatrol: walks the character along a direction on the ground plane (its forward at
// start), reverses at walls, and jumps JumpHeight high every JumpDelay seconds of grounded passes.

#include "engine/ai/actions/detail/PatrolAction.h"

namespace Korvane::Engine {

class AIActionJumpPatrol : public detail::PatrolAction {
 public:
  /// Grounded seconds between two jumps.
  float JumpDelay = 0.0f;
  /// Height of each jump (0: no jumping).
  float JumpHeight = 2.0f;

  void Initialization() override;
  void Patrol() override;
  void ChangeDirection() override { _direction = -_direction; }
  void OnRevive() override;
  /// A ray from half a unit above the object along the patrol direction, drawn in red for a frame.
  bool DetectObstaclesRegularLayermask() override;

  /// The current patrol direction (not normalised).
  Platform::Vector3 GetDirection() const { return _direction; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  Platform::Vector3 _direction;
  Platform::Vector3 _startPosition;
  Platform::Vector3 _initialDirection;
  float _jumpTimer = 0.0f;
};

}  // namespace Korvane::Engine
