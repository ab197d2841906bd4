#pragma once
// AIAction: the base of everything a brain's state performs while it is current (move, shoot,
// patrol...). Actions are components on the brain's object or one of its descendants; a state lists
// them by reference. Derived actions implement PerformAction and register in the component registry
// like any other component.
//
// Hooks: OnCreate finds the brain (this object or its nearest ancestor with one); OnStart calls
// Initialization. Derived classes that override a hook call the base one first.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class AIBrain;

class AIAction : public Platform::Component {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// For the designer only.
  std::string Label;

  /// True between OnEnterState and OnExitState of a state that lists this action.
  bool ActionInProgress = false;

  // ---- Operations ---------------------------------------------------------------------------
  /// One step of the action; called on every action pass of the brain while its state is current.
  virtual void PerformAction() = 0;
  /// Set-up; runs before the first frame. Nothing in the base.
  virtual void Initialization() {}
  /// The state listing this action was entered: ActionInProgress = true.
  virtual void OnEnterState() { ActionInProgress = true; }
  /// The state listing this action was left: ActionInProgress = false.
  virtual void OnExitState() { ActionInProgress = false; }

  /// The brain found when the action was created (nullptr when none, or destroyed).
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
