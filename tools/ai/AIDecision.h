#pragma once
// AIDecision: the base of the questions a brain's transitions ask (is the target in range, has the
// time run out...). Decisions are components on the brain's object or one of its descendants; a
// transition names one by reference. Derived decisions implement Decide and register in the
// component registry like any other component. Initialization may run several times (the brain
// initialises its decisions when it is enabled and before its first frame): it must tolerate that.
//
// Hooks: OnCreate finds the brain (this object or its nearest ancestor with one); OnStart calls
// Initialization. Derived classes that override a hook call the base one first.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class AIBrain;

class AIDecision : public Platform::Component {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// For the designer only.
  std::string Label;

  /// True between OnEnterState and OnExitState of a state whose transitions use this decision.
  bool DecisionInProgress = false;

  // ---- Operations ---------------------------------------------------------------------------
  /// The answer that picks the transition's TrueState or FalseState.
  virtual bool Decide() = 0;
  /// Set-up; runs before the first frame and whenever the brain resets. Nothing in the base.
  virtual void Initialization() {}
  /// A state using this decision was entered: DecisionInProgress = true.
  virtual void OnEnterState() { DecisionInProgress = true; }
  /// A state using this decision was left: DecisionInProgress = false.
  virtual void OnExitState() { DecisionInProgress = false; }

  /// The brain found when the decision was created (nullptr when none, or destroyed).
  AIBrain* GetBrain() const { return _brain.Get(); }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnStart() override;

  Platform::Ref<AIBrain> _brain;

 private:
  friend class AIBrain;  // tells the action or decision its brain when it is created after the brain
};

}  // namespace Korvane::Tools
