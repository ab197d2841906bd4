#pragma once
// AIActionSetVelocity: once per visit to its state, sets the character walking towards the brain's
// DestinationPosition; the character keeps walking that way until the state is left.

#include "engine/ai/actions/detail/SteeringAction.h"

namespace Korvane::Engine {

class AIActionSetVelocity : public detail::SteeringAction {
 public:
  bool _actionDone = false;

  void PerformAction() override {
    if (!_actionDone) Move();
  }
  void Move() override;
  void OnEnterState() override;
  /// Clears the brain's Target and stops.
  void OnExitState() override;

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
