/*
 * Steers towards the destination on each Move using the helpers inherited from SteeringAction, and
 * zeroes the velocity on entering the state.
 */
#include "engine/ai/actions/AIActionSetVelocity.h"

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

void AIActionSetVelocity::Move() {
  _actionDone = true;
  SteerTowardsDestination();
}

void AIActionSetVelocity::OnEnterState() {
  AIAction::OnEnterState();
  EnterTowardsDestination();
  _actionDone = false;
  // Comes after EnterTowardsDestination, so the zero is the last velocity set on entry.
  SetVelocity(Platform::Vector3::Zero());
}

void AIActionSetVelocity::OnExitState() {
  AIAction::OnExitState();
  _actionDone = false;
  ExitTowardsDestination();
}

void AIActionSetVelocity::Describe(Platform::FieldVisitor& visitor) {
  SteeringAction::Describe(visitor);
  visitor.Field("_actionDone", _actionDone,
                {.description = "set once the velocity of this state visit has been given"});
}

}  // namespace Korvane::Engine
