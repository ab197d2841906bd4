#pragma once
// AIState: one named state of a brain: the actions it performs while current and the transitions it
// evaluates. A plain record edited inside the brain's list of states; it belongs to one brain.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/FieldVisitor.h"
#include "tools/ai/AIActionsList.h"

namespace Korvane::Tools {

class AIBrain;

class AIState {
 public:
  AIState() = default;
  AIState(const AIState&) = default;
  AIState& operator=(const AIState&) = default;
  AIState(AIState&&) = default;
  AIState& operator=(AIState&&) = default;
  virtual ~AIState() = default;

  /// The name transitions use (exact, case-sensitive).
  std::string StateName;
  /// Performed in order on every action pass.
  AIActionsList Actions;
  /// Evaluated in order on every transition pass; the first that yields a state wins.
  AITransitionsList Transitions;

  /// Stores the owning brain.
  virtual void SetBrain(AIBrain* brain);
  /// OnEnterState of every action, then of every transition's decision, in order.
  virtual void EnterState();
  /// OnExitState of every action, then of every transition's decision, in order.
  virtual void ExitState();
  /// PerformAction of every action in order; a missing or destroyed entry is logged and skipped.
  virtual void PerformActions();
  /// Asks each transition's decision in order; the first answer with a state name moves the brain
  /// there and ends the pass.
  virtual void EvaluateTransitions();

  /// The owning brain (nullptr before SetBrain, or once it is destroyed).
  AIBrain* GetBrain() const { return _brain.Get(); }

  void Describe(Platform::FieldVisitor& visitor) {
    visitor.Field("StateName", StateName, {.description = "the name transitions use"});
    visitor.Field("Actions", Actions,
                  {.description = "actions performed while the state is current, in order"});
    visitor.Field("Transitions", Transitions,
                  {.description = "transitions evaluated in order; the first that names a state wins"});
  }

 protected:
  Platform::Ref<AIBrain> _brain;
};

}  // namespace Korvane::Tools
