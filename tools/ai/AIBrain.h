#pragma once
// AIBrain: a data-driven state machine. It holds named states; every frame it performs the current
// state's actions and evaluates its transitions, each pass at most once per its own minimum interval
// (strictly more than ActionsFrequency / DecisionFrequency seconds of game time apart), and counts
// the time spent in the state. Nothing runs while BrainActive is false, without a current state, or
// while the time scale is 0. The first state of the list is the initial one.
//
// Lifecycle: OnCreate gives every state this brain and finds the decisions on this object and its
// descendants; OnEnable and OnStart each reset the brain (so at start-up the first state is entered
// twice and the decisions initialised twice); OnDisable exits the current state.
//
// In scene and template files a state names its actions and decisions by reference to components
// on the brain's object or its descendants; an empty entry, a reference to anything else, or a
// transition to a name no state has is a load error naming the file and the field. A brain built
// in code that transitions to an unknown name says so once per name and stays in its state.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "tools/ai/AIAction.h"
#include "tools/ai/AIDecision.h"
#include "tools/ai/AIState.h"

namespace Korvane::Tools {

class AIBrain : public Platform::Component {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// The states; the first is the initial state. Give the list its final size before the brain is
  /// created (states are found by index).
  std::vector<AIState> States;
  /// When false the brain does nothing per frame.
  bool BrainActive = true;
  /// Seconds spent in the current state (frame time added after each active frame's passes).
  float TimeInThisState = 0.0f;
  /// What actions and decisions chase, shoot or test; set by decisions or in the editor.
  Platform::Ref<Platform::SceneObject> Target;
  /// A point movement actions head for; set by decisions.
  Platform::Vector3 DestinationPosition;
  /// Minimum seconds of game time between two action passes.
  float ActionsFrequency = 0.0f;
  /// Minimum seconds of game time between two transition passes.
  float DecisionFrequency = 0.0f;

  // ---- Operations ---------------------------------------------------------------------------
  /// The current state, or nullptr.
  AIState* GetCurrentState();
  /// Makes `state` current when it is one of States (nullptr or any other value: no current state).
  /// Runs no enter or exit hook.
  void SetCurrentState(AIState* state);

  /// Every AIAction on this object and its descendants (the object first, then depth first),
  /// inactive ones included.
  virtual std::vector<AIAction*> GetAttachedActions();
  /// Every AIDecision, found as GetAttachedActions finds actions.
  virtual std::vector<AIDecision*> GetAttachedDecisions();
  /// Logs the entering message, then (unless already there) exits the current state, makes the state
  /// of that name current and enters it. A name no state has is logged (once per name: a decision
  /// that keeps asking for it is not reported again), and the brain stays where it is.
  virtual void TransitionToState(std::string_view newStateName);
  /// TimeInThisState = 0.
  virtual void OnExitState();
  /// Finds the decisions when not yet done, then calls Initialization on each.
  virtual void InitializeDecisions();
  /// Copies Target's world position into the last known target position, when there is a target.
  virtual void StoreLastKnownPosition();
  /// InitializeDecisions, then makes the first state current and enters it (with no exit of the
  /// state before and no reset of TimeInThisState). An empty list keeps the current state.
  virtual void ResetBrain();
  /// The first state of that exact name; nullptr (with an error logged, the first time for that
  /// name, unless the name is empty).
  AIState* FindState(std::string_view stateName);

  /// Target's position as last stored.
  Platform::Vector3 GetLastKnownTargetPosition() const { return _lastKnownTargetPosition; }
  /// Says which decision's answer asks for the next TransitionToState (for AIStateChangeEvent);
  /// the transition clears it.
  void SetDecidingDecision(AIDecision* decision, bool answer) {
    _decidingDecision.Reset(decision);
    _decidingAnswer = answer;
  }
  /// The decisions found at creation.
  const std::vector<Platform::Ref<AIDecision>>& GetDecisions() const { return _decisions; }

  void Describe(Platform::FieldVisitor& visitor) override;
  /// Every state's actions and decisions must be given and be on this object or one of its
  /// descendants; every transition's state names must be empty or name a state.
  void CheckLoaded(Platform::LoadProblems& problems) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  Platform::Vector3 _lastKnownTargetPosition;
  std::vector<Platform::Ref<AIDecision>> _decisions;
  bool _decisionsFound = false;
  double _lastActionsUpdate = 0.0;
  double _lastDecisionsUpdate = 0.0;
  /// Index in States of the current state, -1 for none.
  int _currentState = -1;
  /// Index of the initial state; no operation reads it.
  int _initialState = -1;

 private:
  // The first state of that exact name, or nullptr; says nothing.
  AIState* Lookup(std::string_view stateName);
  // Unknown state names already reported.
  std::vector<std::string> _unknownStatesReported;
  // What fired the transition in progress (set by the state's evaluation).
  Platform::Ref<AIDecision> _decidingDecision;
  bool _decidingAnswer = false;
};

}  // namespace Korvane::Tools
