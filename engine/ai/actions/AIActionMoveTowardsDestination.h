#pragma once
// AIActionMoveTowardsDestination: steers the character towards the brain's DestinationPosition
// until within MinimumDistance; a destination of exactly (0, 0, 0) means none and stops it.

#include "engine/ai/actions/detail/SteeringAction.h"

namespace Korvane::Engine {

class AIActionMoveTowardsDestination : public detail::SteeringAction {
 public:
  void Move() override;
  void OnEnterState() override;
  /// Clears the brain's Target and stops.
  void OnExitState() override;
};

}  // namespace Korvane::Engine
