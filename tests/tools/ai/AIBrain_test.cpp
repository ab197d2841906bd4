// The AI brain driven frame by frame: timed patrols, transition rules, lifecycle, and brains read
// from scene and template files.

#include "tools/ai/AIBrain.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "tools/ToolsComponents.h"

namespace {

using namespace Korvane::Tools;
using Platform::SceneObject;

// Journal of what the brain did: "enter A@1.2", "perform A", ...
struct Journal {
  std::vector<std::string> lines;
  // Label and game time of each OnEnterState call, repeats kept: the first state shows up twice,
  // once when the brain is enabled and once before its first frame.
  std::vector<std::pair<std::string, double>> enters;
};
// Global because the engine creates the actions, from code or from files, and nothing hands them a
// journal. It is null outside a running BrainTest, so the hooks check it before writing.
Journal* g_journal = nullptr;

// Writes its Label into the journal on every hook.
class RecordAction : public AIAction {
 public:
  int performed = 0;
  void PerformAction() override {
    ++performed;
    if (g_journal) g_journal->lines.push_back("perform " + Label);
  }
  // Calls the base hook first, since the override would otherwise hide what AIAction does on
  // entry; the tests read ActionInProgress, which this class never sets itself.
  void OnEnterState() override {
    AIAction::OnEnterState();
    if (g_journal) g_journal->enters.emplace_back(Label, Platform::Time::GameTime());
  }
};

// True once the brain has spent Duration seconds in its state.
class TimerDecision : public AIDecision {
 public:
  float Duration = 1.0f;
  int asked = 0;
  int initialized = 0;
  bool Decide() override {
    ++asked;
    return GetBrain()->TimeInThisState >= Duration;
  }
  void Initialization() override { ++initialized; }
  void Describe(Platform::FieldVisitor& v) override {
    AIDecision::Describe(v);
    v.Field("Duration", Duration);
  }
};

// Answers what it is told to.
class FixedDecision : public AIDecision {
 public:
  bool Answer = false;
  int asked = 0;
  // Grows by one for each Initialization call that finds no brain, as the bool adds 0 or 1; the
  // last test expects it to stay at 0.
  int initializedWithoutBrain = 0;
  void Initialization() override { initializedWithoutBrain += GetBrain() == nullptr; }
  bool Decide() override {
    ++asked;
    return Answer;
  }
  void Describe(Platform::FieldVisitor& v) override {
    AIDecision::Describe(v);
    v.Field("Answer", Answer);
  }
};

// Needed before a scene or template is read, because files name component types by the strings
// registered here, such as "type": "FixedDecision". Tests that add components directly do without
// it.
void RegisterAll(Platform::Engine& engine) {
  Platform::ComponentRegistry& registry = Platform::GetRegistry(engine);
  Platform::RegisterPlatformComponents(registry);
  RegisterToolsComponents(registry);
  registry.Register<RecordAction>("RecordAction");
  registry.Register<TimerDecision>("TimerDecision");
  registry.Register<FixedDecision>("FixedDecision");
}

// Builds one state from components that already sit on an object. A transition's braces hold the
// decision, the state for yes and the state for no; {&timer, "B", ""} goes to B on yes and stays
// put on no.
AIState MakeState(std::string name, std::vector<AIAction*> actions, std::vector<AITransition> transitions) {
  AIState state;
  state.StateName = std::move(name);
  for (AIAction* a : actions) state.Actions.Add(Platform::Ref<AIAction>(a));
  for (auto& t : transitions) state.Transitions.Add(std::move(t));
  return state;
}

class BrainTest : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  // The journal is declared after the engine and so is destroyed before it. Clearing the pointer
  // here keeps a hook that runs while the engine goes down from writing into a dead journal.
  void TearDown() override { g_journal = nullptr; }

  // Actions and decisions first, so the brain created last sees its states filled.
  template <class T>
  T& Add(SceneObject& o, const char* label) {
    T& c = o.AddComponent<T>();
    c.Label = label;
    return c;
  }
  // Fills the brain before attaching it, because attaching enables it and at once enters the first
  // state; with AddComponent<AIBrain>() it would come up with no states.
  AIBrain& AddBrain(SceneObject& o, std::vector<AIState> states, float decisionFrequency = 0.0f) {
    auto brain = std::make_unique<AIBrain>();
    brain->States = std::move(states);
    brain->DecisionFrequency = decisionFrequency;
    return static_cast<AIBrain&>(o.AddComponent(std::move(brain), Platform::TypeIdOf<AIBrain>()));
  }
  std::vector<std::pair<std::string, double>> Switches() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : journal.enters) {
      // Keeps real changes of state. Entries to A at the start are dropped, then repeats of the
      // last kept name: A, A, B, A gives B, A. This relies on the first state's action being
      // labelled A.
      if (out.empty() ? e.first != "A" : e.first != out.back().first) out.push_back(e);
    }
    return out;
  }

  // Each frame advances game time by 0.1 s, the step behind the times in these tests, so 45 frames
  // make 4.5 s.
  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
  Journal journal;
};

// Two states that hand over to each other once 0.95 s have passed in them.
struct PatrolCase {
  float decisionFrequency;
  std::vector<double> switchTimes;
  const char* finalState;  // after 4.5 s
};
void PrintTo(const PatrolCase& c, std::ostream* out) {
  *out << "decisions every " << c.decisionFrequency << " s";
}

class PatrolTest : public BrainTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(PatrolTest, SwitchesOnTheTimerAtTheDecisionIntervalAndEndsWhereTheTransitionsSay) {
  const PatrolCase& c = GetParam();
  SceneObject& guard = engine.CreateSceneObject("Guard");
  auto& walkA = Add<RecordAction>(guard, "A");
  auto& walkB = Add<RecordAction>(guard, "B");
  auto& timer = Add<TimerDecision>(guard, "timer");
  // Lies between two frame steps, 0.9 and 1.0, so rounding in the summed frame times cannot move a
  // switch by a frame.
  timer.Duration = 0.95f;
  AIBrain& brain = AddBrain(
      guard, {MakeState("A", {&walkA}, {{&timer, "B", ""}}), MakeState("B", {&walkB}, {{&timer, "A", ""}})},
      c.decisionFrequency);
  engine.RunFrames(45);

  const auto switches = Switches();
  ASSERT_EQ(switches.size(), c.switchTimes.size());
  for (std::size_t i = 0; i < switches.size(); ++i) {
    EXPECT_EQ(switches[i].first, i % 2 == 0 ? "B" : "A");
    // The tolerance absorbs float rounding and is far below the 0.1 s frame, so a switch one frame
    // early or late still fails.
    EXPECT_NEAR(switches[i].second, c.switchTimes[i], 1e-4) << "switch " << i;
  }
  ASSERT_NE(brain.GetCurrentState(), nullptr);
  EXPECT_EQ(brain.GetCurrentState()->StateName, c.finalState);
  EXPECT_EQ(walkA.performed + walkB.performed, 45) << "actions run every frame at interval 0";
  EXPECT_EQ(walkA.ActionInProgress, std::string(c.finalState) == "A");
}

// At interval 0 the timer is asked each frame and sees the time gathered before that frame: 1.0 s
// in frame 11, so the first switch comes at 1.1 and the next ones 1.0 s apart; four switches end
// in A. At 0.35 s the passes fall on whole frames, 0.4 s apart: 0.8 is too early, 1.2 switches,
// and three switches by 3.6 end in B.
INSTANTIATE_TEST_SUITE_P(Intervals, PatrolTest,
                         ::testing::Values(PatrolCase{0.0f, {1.1, 2.1, 3.1, 4.1}, "A"},
                                           PatrolCase{0.35f, {1.2, 2.4, 3.6}, "B"}),
                         [](const ::testing::TestParamInfo<PatrolCase>& p) {
                           return p.param.decisionFrequency == 0.0f ? std::string("EveryFrame")
                                                                    : std::string("EveryThirdOfASecond");
                         });

// Transitions are tried in order within one pass: no decision, skip; yes with an empty TrueState,
// fall through; no with FalseState C, go there; the fourth is not reached.
TEST_F(BrainTest, FirstTransitionWithAStateWinsAndEmptyAnswersFallThrough) {
  SceneObject& guard = engine.CreateSceneObject("Guard");
  auto& yesNoTarget = Add<FixedDecision>(guard, "yes, no target");
  yesNoTarget.Answer = true;
  auto& noWithTarget = Add<FixedDecision>(guard, "no, to C");
  auto& never = Add<FixedDecision>(guard, "never asked");
  AIBrain& brain = AddBrain(guard, {MakeState("A", {},
                                              {{nullptr, "B", "B"},  // no decision: skipped
                                               {&yesNoTarget, "", "B"},
                                               {&noWithTarget, "B", "C"},
                                               {&never, "B", "B"}}),
                                    MakeState("B", {}, {}), MakeState("C", {}, {})});
  engine.RunFrame();
  EXPECT_EQ(brain.GetCurrentState()->StateName, "C");
  EXPECT_EQ(yesNoTarget.asked, 1);
  EXPECT_EQ(never.asked, 0);
}

TEST_F(BrainTest, UnknownOrOwnStateNameLeavesTheBrainWhereItIs) {
  SceneObject& guard = engine.CreateSceneObject("Guard");
  auto& walk = Add<RecordAction>(guard, "A");
  AIBrain& brain = AddBrain(guard, {MakeState("A", {&walk}, {}), MakeState("B", {}, {})});
  // Runs past the second entry that comes with the brain's start, so that entry is already in the
  // count taken next.
  engine.RunFrames(3);
  const std::size_t entersBefore = journal.enters.size();
  Platform::LogCapture log;

  brain.TransitionToState("A");
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Information, "> Guard AIBrain -- Entering new AIState A"));
  EXPECT_EQ(journal.enters.size(), entersBefore) << "no exit, no re-entry";

  brain.TransitionToState("Chase");
  EXPECT_TRUE(
      log.Contains(Platform::LogLevel::Error,
                   "You're trying to transition to state 'Chase' in Guard's AI Brain, but no state of "
                   "this name exists. Make sure your states are named properly, and that your "
                   "transitions states match existing states."));
  ASSERT_NE(brain.GetCurrentState(), nullptr);
  EXPECT_EQ(brain.GetCurrentState()->StateName, "A");
  EXPECT_TRUE(walk.ActionInProgress);
  engine.RunFrames(2);
  // Three frames before the calls and two after make 0.5 s; a reset by either call would leave 0.2
  // s.
  EXPECT_NEAR(brain.TimeInThisState, 0.5f, 1e-5f) << "the time in the state keeps growing";

  // Asked again on every pass, the same name is said no more; another unknown name is said once.
  const std::size_t lines = log.Count(Platform::LogLevel::Error) + log.Count(Platform::LogLevel::Information);
  for (int pass = 0; pass < 100; ++pass) brain.TransitionToState("Chase");
  // Both levels are summed, so a repeat moved from Error to Information would also be caught.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error) + log.Count(Platform::LogLevel::Information), lines);
  brain.TransitionToState("Flee");
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
  EXPECT_EQ(brain.GetCurrentState()->StateName, "A");
}

TEST_F(BrainTest, PausedTimeRunsNothingAndAMissingActionIsReportedEachPass) {
  SceneObject& guard = engine.CreateSceneObject("Guard");
  auto& walk = Add<RecordAction>(guard, "A");
  auto& gone = Add<RecordAction>(guard, "gone");
  AIBrain& brain = AddBrain(guard, {MakeState("A", {&gone, &walk}, {})});
  engine.RunFrame();
  engine.Destroy(gone);
  // Runs before the capture starts, so whatever this frame logs about the destroyed action stays
  // out of the count.
  engine.RunFrame();

  Platform::LogCapture log;
  Platform::Time::SetTimeScale(0.0f);
  engine.RunFrames(3);
  EXPECT_EQ(walk.performed, 2);
  EXPECT_NEAR(brain.TimeInThisState, 0.2f, 1e-5f);
  Platform::Time::SetTimeScale(1.0f);
  engine.RunFrames(2);
  // The destroyed action stands first in the list, yet walk goes from 2 to 4: an empty entry is
  // reported and the rest of the list still runs.
  EXPECT_EQ(walk.performed, 4);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "An action in Guard is null."));
}

TEST_F(BrainTest, StartEntersTheFirstStateTwiceAndReEnablingRestartsThere) {
  SceneObject& guard = engine.CreateSceneObject("Guard");
  auto& walkA = Add<RecordAction>(guard, "A");
  auto& walkB = Add<RecordAction>(guard, "B");
  auto& timer = Add<TimerDecision>(guard, "timer");
  AIBrain& brain =
      AddBrain(guard, {MakeState("A", {&walkA}, {{&timer, "B", ""}}), MakeState("B", {&walkB}, {})});
  EXPECT_EQ(journal.enters.size(), 1u) << "entered when enabled";
  engine.RunFrame();
  EXPECT_EQ(journal.enters.size(), 2u) << "and again before the first frame";
  EXPECT_EQ(timer.initialized, 3) << "enable, brain start, own start";

  // Makes 13 frames in all, 1.3 s, well past the timer's default 1.0 s, so the switch to B is over
  // even if rounding costs a frame.
  engine.RunFrames(12);
  ASSERT_EQ(brain.GetCurrentState()->StateName, "B");
  brain.SetEnabled(false);
  EXPECT_FALSE(walkB.ActionInProgress) << "disabling exits the current state";
  // The brain was in B when disabled; it comes back in the first state, not where it left off.
  brain.SetEnabled(true);
  EXPECT_EQ(brain.GetCurrentState()->StateName, "A");
  EXPECT_TRUE(walkA.ActionInProgress);

  std::vector<AIAction*> actions = brain.GetAttachedActions();
  EXPECT_EQ(actions, (std::vector<AIAction*>{&walkA, &walkB}));
  EXPECT_EQ(walkA.GetBrain(), &brain);
}

TEST_F(BrainTest, TargetPositionIsRememberedWhileTheTargetExists) {
  SceneObject& guard = engine.CreateSceneObject("Guard");
  SceneObject& thief = engine.CreateSceneObject("Thief");
  AIBrain& brain = AddBrain(guard, {MakeState("A", {}, {})});
  brain.Target = &thief;
  thief.GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
  engine.RunFrame();
  engine.Destroy(thief);
  // Frames without a target must leave the remembered position alone rather than reset it to the
  // origin.
  engine.RunFrames(2);
  EXPECT_EQ(brain.GetLastKnownTargetPosition(), (Platform::Vector3{3.0f, 4.0f, 0.0f}));
}

// ---- Files ------------------------------------------------------------------------------------

// A guard whose patrol action sits on the root and whose decision sits on a child.
constexpr const char* kGuardTemplate = R"({
  "name": "Guard",
  "components": [
    {"type": "RecordAction", "Label": "idle"},
    {"type": "AIBrain", "States": [
      {"StateName": "Idle", "Actions": {"array": ["."]},
       "Transitions": {"array": [{"Decision": "Eyes", "TrueState": "Alert"}]}},
      {"StateName": "Alert", "Actions": {"array": []}}
    ]}
  ],
  "children": [{"name": "Eyes", "components": [{"type": "FixedDecision"}]}]
})";

TEST_F(BrainTest, BrainsClonedFromATemplateDecideWithTheirOwnComponents) {
  RegisterAll(engine);
  Platform::LoadErrors errors;
  auto guardTemplate = Platform::SceneLoader::ReadTemplate(Platform::GetAssets(engine), kGuardTemplate,
                                                           "templates/Guard.json", errors);
  ASSERT_TRUE(guardTemplate) << errors.Joined();

  SceneObject& one = engine.Instantiate(*guardTemplate);
  SceneObject& two = engine.Instantiate(*guardTemplate);
  auto* brainOne = one.GetComponent<AIBrain>();
  auto* brainTwo = two.GetComponent<AIBrain>();
  auto* eyesOne = one.GetComponentInChildren<FixedDecision>();
  auto* eyesTwo = two.GetComponentInChildren<FixedDecision>();
  ASSERT_TRUE(brainOne && brainTwo && eyesOne && eyesTwo);
  // The template's "." is the root and "Eyes" its child. Each clone must hold references into its
  // own tree; if they led to the other clone, one guard's eyes would steer both.
  EXPECT_EQ(brainOne->States[0].Actions[0].Get(), one.GetComponent<RecordAction>());
  EXPECT_EQ(brainOne->States[0].Transitions[0].Decision.Get(), eyesOne);
  EXPECT_EQ(brainTwo->States[0].Transitions[0].Decision.Get(), eyesTwo);
  EXPECT_EQ(eyesTwo->GetBrain(), brainTwo);

  // Set before the first frame. Guard one acts, gets a yes and moves to Alert in frame 1, where
  // frame 2 finds no action or transition: asked 1, performed 1. Guard two keeps hearing no and
  // stays in Idle: 2 and 2.
  eyesOne->Answer = true;
  engine.RunFrames(2);
  EXPECT_EQ(brainOne->GetCurrentState()->StateName, "Alert");
  EXPECT_EQ(brainTwo->GetCurrentState()->StateName, "Idle");
  EXPECT_EQ(eyesOne->asked, 1);
  EXPECT_EQ(eyesTwo->asked, 2);
  EXPECT_EQ(one.GetComponent<RecordAction>()->performed, 1);
  EXPECT_EQ(two.GetComponent<RecordAction>()->performed, 2);
}

// References that leave the brain's object tree, empty entries and transitions to names no state
// has fail the load, naming the file and the field.
struct LoadCase {
  const char* what;
  // This and the next two are raw JSON spliced into the scene text: the action list, the decision
  // and the target state names.
  const char* actions;
  const char* decision;
  const char* states;
  const char* field;
  const char* mentions;
};
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.what;
}

class BrainLoadErrorTest : public BrainTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BrainLoadErrorTest, IsALoadErrorNamingFileAndField) {
  RegisterAll(engine);
  const LoadCase& c = GetParam();
  // Guard holds the brain, with Eyes below it; Other is a second root, outside the brain's tree,
  // with the same component types. A reference to Other thus fails for where it is, not for
  // lacking the right component.
  const std::string scene = std::string(R"({"objects": [
    {"name": "Guard", "components": [{"type": "AIBrain", "States": [{"StateName": "Idle",
       "Actions": {"array": )") +
                            c.actions + R"(},
       "Transitions": {"array": [{"Decision": )" +
                            c.decision + ", " + c.states + R"(}]}}]}],
     "children": [{"name": "Eyes", "components": [{"type": "RecordAction"}, {"type": "FixedDecision"}]}]},
    {"name": "Other", "components": [{"type": "RecordAction"}, {"type": "FixedDecision"}]}
  ]})";
  Platform::LoadErrors errors;
  Platform::LogCapture log;
  Platform::Scene* loaded = Platform::SceneLoader::LoadFromText(engine, scene, "scenes/guard.json",
                                                                Platform::SceneLoadMode::Additive, &errors);
  EXPECT_EQ(loaded, nullptr) << c.what;
  ASSERT_EQ(errors.messages.size(), 1u) << errors.Joined();
  // Searching with rfind from position 0 looks just at the start, so a result of 0 means the
  // message begins with this text: the file, then the path to the field.
  EXPECT_EQ(
      errors.messages[0].rfind(std::string("scenes/guard.json: objects[0].components[0].") + c.field, 0), 0u)
      << errors.messages[0];
  EXPECT_NE(errors.messages[0].find(c.mentions), std::string::npos) << errors.messages[0];
}

// Each row breaks one thing and keeps the rest valid; Guard/Eyes has both an action and a decision
// and so serves for either. In the first row the good entry comes first, so the message must point
// at index 1. 'idle' against 'Idle' shows that state names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrainLoadErrorTest,
    ::testing::Values(LoadCase{"action elsewhere", R"(["Guard/Eyes", "Other"])", R"("Guard/Eyes")",
                               R"("TrueState": "Idle")", "States[0].Actions.array[1]: ", "'Other'"},
                      LoadCase{"decision elsewhere", R"(["Guard/Eyes"])", R"("Other")",
                               R"("TrueState": "Idle")",
                               "States[0].Transitions.array[0].Decision: ", "'Other'"},
                      LoadCase{"unknown true state", R"(["Guard/Eyes"])", R"("Guard/Eyes")",
                               R"("TrueState": "Chse")", "States[0].Transitions.array[0].TrueState: ",
                               "no state is named 'Chse' (the states are 'Idle')"},
                      LoadCase{"unknown false state", R"(["Guard/Eyes"])", R"("Guard/Eyes")",
                               R"("TrueState": "Idle", "FalseState": "idle")",
                               "States[0].Transitions.array[0].FalseState: ", "'idle'"},
                      LoadCase{"empty action", R"([null])", R"("Guard/Eyes")", R"("TrueState": "Idle")",
                               "States[0].Actions.array[0]: ", "no action given"},
                      LoadCase{"empty decision", R"(["Guard/Eyes"])", "null", R"("TrueState": "Idle")",
                               "States[0].Transitions.array[0].Decision: ", "no decision given"}),
    [](const ::testing::TestParamInfo<LoadCase>& p) {
      // "action elsewhere" is named ActionElsewhere.
      std::string name;
      bool upper = true;
      for (const char* c = p.param.what; *c != '\0'; ++c) {
        if (*c == ' ') {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
      }
      return name;
    });

TEST_F(BrainTest, SceneBrainWithItsOwnTreeLoadsAndRuns) {
  RegisterAll(engine);
  Platform::LoadErrors errors;
  Platform::Scene* loaded =
      Platform::SceneLoader::LoadFromText(engine, R"({"objects": [
    {"name": "Guard", "components": [{"type": "AIBrain", "States": [
       {"StateName": "Idle", "Actions": {"array": ["Guard/Eyes"]},
        "Transitions": {"array": [{"Decision": "Guard/Eyes", "FalseState": "Search"}]}},
       {"StateName": "Search"}]}],
     "children": [{"name": "Eyes", "components": [{"type": "RecordAction"}, {"type": "FixedDecision"}]}]}
  ]})",
                                          "scenes/guard.json", Platform::SceneLoadMode::Additive, &errors);
  ASSERT_NE(loaded, nullptr) << errors.Joined();
  // The file leaves Answer at false, so the first pass takes FalseState; the missing TrueState and
  // the Search state without lists are accepted.
  engine.RunFrame();
  AIBrain* brain = engine.FindFirstObjectOfType<AIBrain>();
  EXPECT_EQ(brain->GetCurrentState()->StateName, "Search");
  ASSERT_EQ(brain->GetDecisions().size(), 1u);
  // The child's decision is initialised when the brain is enabled, before its own creation hook.
  EXPECT_EQ(static_cast<FixedDecision*>(brain->GetDecisions()[0].Get())->initializedWithoutBrain, 0);
}

}  // namespace
