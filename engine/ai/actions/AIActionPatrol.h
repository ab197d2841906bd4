#pragma once
// AIActionPatrol: the side-view patrol. Walks the character left or right along x (its forward's
// direction at start), reverses at walls seen along the object's forward and, with AvoidFalling,
// before an edge where the hole probe finds no ground.

#include "engine/ai/actions/detail/PatrolAction.h"
#include "platform/math/Vector2.h"

namespace Korvane::Engine {

class AIActionPatrol : public detail::PatrolAction {
 public:
  void Initialization() override;
  void Patrol() override;
  /// Reverses (and says so in the log) when ChangeDirectionOnWall and the wall ray hits.
  void CheckForWalls() override;
  /// With AvoidFalling, while grounded: reverses when no ground lies below the probe ahead.
  void CheckForHoles() override;
  void ChangeDirection() override { _direction = -_direction; }
  void OnRevive() override;
  /// A ray from half a unit above the object along the object's forward.
  bool DetectObstaclesRegularLayermask() override;

  /// The current patrol direction in the x-y plane (not normalised).
  Platform::Vector2 GetDirection() const { return _direction; }

 protected:
  Platform::Vector2 _direction;
  Platform::Vector2 _startPosition;
  Platform::Vector2 _initialDirection;
};

}  // namespace Korvane::Engine
