/*
 * Runs a state machine for a scene object: a list of named states, of which at most one is
 * current, held as an index into that list. Each frame the current state performs its actions and
 * then evaluates its transitions, each at its own pace, and a decision's answer can lead to
 * TransitionToState. That call exits the old state, announces the change and enters the new one.
 * Enabling or starting the brain puts it back in the first state, and CheckLoaded reports bad
 * references and names when the brain has been loaded.
 */
#include "tools/ai/AIBrain.h"

#include <algorithm>
#include <string>

#include "platform/data/LoadProblems.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "tools/ai/AIStateChangeEvent.h"

namespace Korvane::Tools {

namespace {

// True when `object` is `root` or one of its descendants.
bool IsWithin(const Platform::SceneObject& object, const Platform::SceneObject& root) {
  // Climbs from the object itself to the top of its hierarchy, so `root` counts as within itself
  // and the cost is the depth, not the size of the tree.
  for (const Platform::Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
    if (&t->GetSceneObject() == &root) return true;
  }
  return false;
}

}  // namespace

// Returns nullptr for -1, which means no state, and for an index that States no longer reaches.
// The pointer leads into the vector, so it must not be kept across a change to States.
AIState* AIBrain::GetCurrentState() {
  if (_currentState < 0 || static_cast<std::size_t>(_currentState) >= States.size()) return nullptr;
  return &States[static_cast<std::size_t>(_currentState)];
}

// Matches by address, so `state` must be an element of States. Passing nullptr, or a copy of a
// state, leaves the brain with no state.
void AIBrain::SetCurrentState(AIState* state) {
  _currentState = -1;
  for (std::size_t i = 0; i < States.size(); ++i) {
    if (&States[i] == state) _currentState = static_cast<int>(i);
  }
}

std::vector<AIAction*> AIBrain::GetAttachedActions() {
  std::vector<AIAction*> actions;
  // `true` includes inactive objects. The search does not stop at another brain further down, so
  // callers that care about ownership must check it, as OnCreate does.
  GetComponentsInChildren<AIAction>(actions, true);
  return actions;
}

std::vector<AIDecision*> AIBrain::GetAttachedDecisions() {
  std::vector<AIDecision*> decisions;
  GetComponentsInChildren<AIDecision>(decisions, true);
  return decisions;
}

void AIBrain::OnCreate() {
  for (AIState& state : States) state.SetBrain(this);
  // Scene files bring objects to life one by one, so actions and decisions below may be created
  // after this brain, which enters its first state and initialises its decisions when enabled: they
  // learn their brain now (those of a nearer brain further down keep theirs).
  for (AIAction* action : GetAttachedActions()) {
    // Both tests are needed: a brain already found is left alone, and an action under a nested
    // brain has that one as its nearest ancestor and so is not claimed here.
    if (!action->_brain && action->GetComponentInParent<AIBrain>(true) == this) action->_brain.Reset(this);
  }
  for (AIDecision* decision : GetAttachedDecisions()) {
    if (!decision->_brain && decision->GetComponentInParent<AIBrain>(true) == this)
      decision->_brain.Reset(this);
  }
  // Cleared first so that a repeated call cannot list a decision twice. The flag then spares
  // InitializeDecisions a second search.
  _decisions.clear();
  for (AIDecision* decision : GetAttachedDecisions()) _decisions.emplace_back(decision);
  _decisionsFound = true;
}

void AIBrain::OnEnable() {
  ResetBrain();
}

// Does the same reset as OnEnable, so a brain that is enabled and then started initialises its
// decisions and enters its first state twice. If it is still in state 0, no second change event is
// sent.
void AIBrain::OnStart() {
  ResetBrain();
}

// Runs the exit hooks but keeps the index, so the next OnEnable can still name this state as the
// one left when ResetBrain goes back to the first.
void AIBrain::OnDisable() {
  if (AIState* state = GetCurrentState()) state->ExitState();
}

void AIBrain::OnFrame() {
  if (!BrainActive || GetCurrentState() == nullptr || Platform::Time::TimeScale() == 0.0f) return;
  const double now = Platform::Time::GameTime();
  // The comparison is strict: with a frequency of 0.5 and a last pass at 10.0, a frame at exactly
  // 10.5 still waits. The time stored is `now`, not the due time, so a long frame leads to one
  // pass and not to several catching up.
  if (now - _lastActionsUpdate > ActionsFrequency) {
    GetCurrentState()->PerformActions();
    _lastActionsUpdate = now;
  }
  // An action may have moved the brain to another state, or to none.
  if (now - _lastDecisionsUpdate > DecisionFrequency) {
    if (AIState* state = GetCurrentState()) state->EvaluateTransitions();
    _lastDecisionsUpdate = now;
  }
  // Added after the transitions, so a state entered from another during this frame already has one
  // frame's time when the frame ends.
  TimeInThisState += Platform::Time::FrameTime();
  StoreLastKnownPosition();
}

void AIBrain::TransitionToState(std::string_view newStateName) {
  // Lookup is silent, unlike FindState, so a name already reported can be dropped below before any
  // line is logged.
  AIState* next = Lookup(newStateName);
  // A decision asking again and again for a name no state has (a designer's typo) was told once:
  // saying it on every pass would flood the log.
  if (next == nullptr && !newStateName.empty() &&
      std::find(_unknownStatesReported.begin(), _unknownStatesReported.end(), newStateName) !=
          _unknownStatesReported.end()) {
    return;
  }
  Platform::Log::Information("> " + GetName() + " AIBrain -- Entering new AIState " +
                             std::string(newStateName));
  AIState* current = GetCurrentState();
  // Asking for the current state changes nothing: no hooks run, no event is sent and
  // TimeInThisState keeps counting.
  if (current != nullptr && current->StateName == newStateName) return;
  // The unknown name is logged by FindState; the brain keeps its state rather than falling idle
  // for good.
  if (next == nullptr) next = FindState(newStateName);
  if (next == nullptr && current != nullptr) return;
  if (current != nullptr) {
    // Exits while the index still points at the old state, so exit hooks that ask for the current
    // state get the one being left.
    current->ExitState();
    OnExitState();
  }
  SetCurrentState(next);
  // Announced before the new state's enter hooks run, so a trace reads the change before what it
  // causes (a weapon starting to fire).
  AIStateChangeEvent change{
      Platform::Ref<AIBrain>(this), current != nullptr ? current->StateName : std::string(),
      next != nullptr ? next->StateName : std::string(), _decidingDecision, _decidingAnswer};
  // Cleared once `change` holds its copy and before the event and the enter hooks run, so a
  // transition they start is not put down to this decision.
  _decidingDecision.Reset();
  if (KVEventManager::SubscriberCount<AIStateChangeEvent>() > 0) AIStateChangeEvent::Trigger(change);
  if (next != nullptr) next->EnterState();
}

void AIBrain::OnExitState() {
  TimeInThisState = 0.0f;
}

void AIBrain::InitializeDecisions() {
  // Only searches when OnCreate has not already filled the list.
  if (!_decisionsFound) {
    for (AIDecision* decision : GetAttachedDecisions()) _decisions.emplace_back(decision);
    _decisionsFound = true;
  }
  // Reads the size again on each pass and goes by index, so the loop stays valid even if an
  // Initialization makes the list grow. Get() returns null for a decision that has been destroyed.
  for (std::size_t i = 0; i < _decisions.size(); ++i) {
    if (AIDecision* decision = _decisions[i].Get()) decision->Initialization();
  }
}

void AIBrain::StoreLastKnownPosition() {
  // Nothing is written without a target, so the last position stays available after the target is
  // destroyed or cleared.
  if (const Platform::SceneObject* target = Target.Get()) {
    _lastKnownTargetPosition = target->GetTransform().GetPosition();
  }
}

// Initialises the decisions before the first state is entered, and does so even when there are no
// states. The old index is saved before it is overwritten, because the event needs the old name: 2
// gives the third state's name, and -1 gives an empty one.
void AIBrain::ResetBrain() {
  InitializeDecisions();
  if (States.empty()) return;
  const int previous = _currentState;
  _currentState = 0;
  if (_initialState < 0) _initialState = 0;
  if (previous != 0 && KVEventManager::SubscriberCount<AIStateChangeEvent>() > 0) {
    AIStateChangeEvent::Trigger({Platform::Ref<AIBrain>(this),
                                 previous >= 0 && previous < static_cast<int>(States.size())
                                     ? States[static_cast<std::size_t>(previous)].StateName
                                     : std::string(),
                                 States.front().StateName,
                                 {},
                                 false});
  }
  States.front().EnterState();
}

// The first match wins, so a later state with the same name can never be reached by name;
// CheckLoaded reports such duplicates as errors.
AIState* AIBrain::Lookup(std::string_view stateName) {
  for (AIState& state : States) {
    if (state.StateName == stateName) return &state;
  }
  return nullptr;
}

// Reports each unknown name once per brain and remembers it, which is also what lets
// TransitionToState drop repeats early. An empty name is never reported.
AIState* AIBrain::FindState(std::string_view stateName) {
  if (AIState* state = Lookup(stateName)) return state;
  if (!stateName.empty() && std::find(_unknownStatesReported.begin(), _unknownStatesReported.end(),
                                      stateName) == _unknownStatesReported.end()) {
    _unknownStatesReported.emplace_back(stateName);
    Platform::Log::Error("You're trying to transition to state '" + std::string(stateName) + "' in " +
                         GetName() +
                         "'s AI Brain, but no state of this name exists. Make sure your states are named "
                         "properly, and that your transitions states match existing states.");
  }
  return nullptr;
}

void AIBrain::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("States", States, {.description = "the states; the first one is the initial state"});
  visitor.Field("BrainActive", BrainActive, {.description = "when false the brain does nothing"});
  visitor.Field("TimeInThisState", TimeInThisState,
                {.description = "time spent in the current state", .unit = "seconds"});
  visitor.Field("Target", Target,
                {.description = "what actions and decisions chase, shoot or test (set by decisions)"});
  visitor.Field("DestinationPosition", DestinationPosition,
                {.description = "a point movement actions head for (set by decisions)", .unit = "units"});
  visitor.Field("ActionsFrequency", ActionsFrequency,
                {.description = "least time between two action passes", .unit = "seconds", .min = 0});
  visitor.Field("DecisionFrequency", DecisionFrequency,
                {.description = "least time between two transition passes", .unit = "seconds", .min = 0});
}

// Only reports and repairs nothing. Each problem carries the path of its entry, such as
// States[1].Transitions.array[0].TrueState, so it can be found in the file.
void AIBrain::CheckLoaded(Platform::LoadProblems& problems) const {
  const Platform::SceneObject& self = GetSceneObject();
  auto check = [&](const Platform::Component* component, const std::string& path, const char* what) {
    if (component == nullptr) {
      // An empty entry would be reported (an action) or skipped (a decision) on every pass.
      problems.Error(path, std::string("no ") + what + " given: name one on the brain's object '" +
                               self.GetName() + "' or one of its descendants");
      return;
    }
    if (IsWithin(component->GetSceneObject(), self)) return;
    problems.Error(path, std::string("the ") + what + " " + component->GetTypeName() + " is on '" +
                             component->GetName() + "', not on the brain's object '" + self.GetName() +
                             "' or one of its descendants");
  };
  if (States.empty()) problems.Warning("States", "empty: the brain has no state to be in and does nothing");
  auto checkName = [&](const std::string& name, const std::string& path) {
    // An empty target is allowed: it means that this answer of the decision leads nowhere.
    if (name.empty()) return;
    for (const AIState& state : States) {
      if (state.StateName == name) return;
    }
    std::string known;
    // Builds a list such as 'Idle', 'Chase'; only the first name goes without a leading comma.
    for (const AIState& state : States) known += (known.empty() ? "'" : ", '") + state.StateName + "'";
    problems.Error(
        path, "no state is named '" + name + "' (the states are " + (known.empty() ? "none" : known) + ")");
  };
  for (std::size_t s = 0; s < States.size(); ++s) {
    const AIState& state = States[s];
    const std::string statePath = "States[" + std::to_string(s) + "]";
    // Transitions name their targets: a state no name reaches, or two a name could mean, is a mistake.
    if (state.StateName.empty()) problems.Error(statePath + ".StateName", "empty: every state needs a name");
    // Looks only at earlier states and stops at the first match, so each repeat is reported once:
    // three states named A give errors for States[1] and States[2], both pointing to States[0].
    // Empty names are skipped, having been reported just above.
    for (std::size_t earlier = 0; earlier < s && !state.StateName.empty(); ++earlier) {
      if (States[earlier].StateName == state.StateName) {
        problems.Error(statePath + ".StateName", "'" + state.StateName + "' is also the name of States[" +
                                                     std::to_string(earlier) + "]");
        break;
      }
    }
    for (std::size_t a = 0; a < state.Actions.Count(); ++a) {
      check(state.Actions.array[a].Get(), statePath + ".Actions.array[" + std::to_string(a) + "]", "action");
    }
    for (std::size_t t = 0; t < state.Transitions.Count(); ++t) {
      const AITransition& transition = state.Transitions.array[t];
      const std::string path = statePath + ".Transitions.array[" + std::to_string(t) + "]";
      check(transition.Decision.Get(), path + ".Decision", "decision");
      checkName(transition.TrueState, path + ".TrueState");
      checkName(transition.FalseState, path + ".FalseState");
    }
  }
}

}  // namespace Korvane::Tools
