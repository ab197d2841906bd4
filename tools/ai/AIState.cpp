/*
 * Carries out one state's share of the brain's cycle: it passes the enter and exit hooks to its
 * actions and decisions, performs the actions, and turns a decision's answer into a transition
 * request. That request calls back into the brain, which may exit this state and enter another
 * before EvaluateTransitions regains control.
 */
#include "tools/ai/AIState.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Tools {

void AIState::SetBrain(AIBrain* brain) {
  _brain.Reset(brain);
}

void AIState::EnterState() {
  for (std::size_t i = 0; i < Actions.Count(); ++i) {
    if (AIAction* action = Actions.array[i].Get()) action->OnEnterState();
  }
  // A decision used by two transitions gets the hook twice, so overrides must tolerate repeats.
  for (std::size_t i = 0; i < Transitions.Count(); ++i) {
    if (AIDecision* decision = Transitions.array[i].Decision.Get()) decision->OnEnterState();
  }
}

void AIState::ExitState() {
  for (std::size_t i = 0; i < Actions.Count(); ++i) {
    if (AIAction* action = Actions.array[i].Get()) action->OnExitState();
  }
  for (std::size_t i = 0; i < Transitions.Count(); ++i) {
    if (AIDecision* decision = Transitions.array[i].Decision.Get()) decision->OnExitState();
  }
}

void AIState::PerformActions() {
  // The count is read again at every step: an action may change the list.
  for (std::size_t i = 0; i < Actions.Count(); ++i) {
    AIAction* action = Actions.array[i].Get();
    if (action == nullptr || action->IsDestroyed()) {
      const AIBrain* brain = _brain.Get();
      Platform::Log::Error("An action in " + (brain != nullptr ? brain->GetName() : std::string()) +
                           " is null.");
      continue;
    }
    action->PerformAction();
  }
}

void AIState::EvaluateTransitions() {
  AIBrain* brain = _brain.Get();
  for (std::size_t i = 0; i < Transitions.Count(); ++i) {
    AIDecision* decision = Transitions.array[i].Decision.Get();
    if (decision == nullptr) continue;
    const bool answer = decision->Decide();
    // Read after Decide, which may have changed the list.
    if (i >= Transitions.Count()) return;
    const AITransition& transition = Transitions.array[i];
    const std::string& next = answer ? transition.TrueState : transition.FalseState;
    // With FalseState empty, a false answer moves on to the next transition.
    if (next.empty()) continue;
    if (brain != nullptr) {
      // Set before the transition, which clears it; set afterwards, it would be credited with a
      // later change.
      brain->SetDecidingDecision(decision, answer);
      brain->TransitionToState(next);
    }
    // This state may no longer be current, so the remaining decisions are not asked.
    return;
  }
}

}  // namespace Korvane::Tools
