#pragma once
// AIActionMoveTowardsTarget: steers the character towards the brain's Target until within
// MinimumDistance; without a target it stops.

#include "engine/ai/actions/detail/SteeringAction.h"

namespace Korvane::Engine {

class AIActionMoveTowardsTarget : public detail::SteeringAction {
 public:
  void Move() override;
  void OnEnterState() override;
  /// Stops; the Target is kept.
  void OnExitState() override;
};

}  // namespace Korvane::Engine
