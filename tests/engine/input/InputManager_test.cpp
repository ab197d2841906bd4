/*
 * Drives an InputManager with queued pointer input and checks its tap action, its choice of
 * desktop or mobile mode, and its creation and destruction. A queued press takes effect in the
 * next RunFrame: it passes through the PlayerInput's platform action to the manager's own tap
 * action, which changes state and calls its subscribers. A step after the frame then settles the
 * state. The tests share a fixture whose manager pointer is null until Build runs or a scene is
 * loaded, and the input settings must be in place before that.
 */
#include "engine/input/InputManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/events/KVEventListener.h"
#include "core/events/KVEventManager.h"
#include "engine/EngineComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "tools/ToolsComponents.h"

using namespace Korvane;
using Korvane::Engine::InputManager;
using InputActionStates = Tools::KVInput::InputActionStates;
using InputModes = InputManager::InputModes;

namespace {

// Listens for exactly as long as it lives, so where a test declares it decides which events it
// sees. The destructor must unsubscribe, since the event manager was given a pointer to this
// object.
struct ModeRecorder : Tools::KVEventListener<Engine::ControlsModeEvent> {
  std::vector<InputModes> modes;
  ModeRecorder() { Tools::KVEventManager::AddListener<Engine::ControlsModeEvent>(this); }
  ~ModeRecorder() override { Tools::KVEventManager::RemoveListener<Engine::ControlsModeEvent>(this); }
  void OnKVEvent(Engine::ControlsModeEvent e) override { modes.push_back(e.InputMode); }
};

// The action must be called Tap, the name the manager looks up when it is created.
Platform::InputSettings TapSettings() {
  return *Platform::InputSettings::Parse(
      R"({"actions": [{"name": "Tap", "type": "Button", "bindings": ["<Pointer>/press"]}]})", "test");
}

struct ManagerFixture : ::testing::Test {
  Platform::Engine engine{Platform::EngineSettings{0.125f, 1}};
  Platform::InputSystem& input = Platform::InputSystem::Of(engine);
  Platform::SceneObject* object = nullptr;
  InputManager* manager = nullptr;

  // Runs before each test body, so Build finds the Tap action. A test that wants other settings
  // replaces them before calling Build.
  void SetUp() override { input.SetSettings(TapSettings()); }
  // The player input first, as the scene orders them: the manager takes it when created.
  void Build() {
    object = &engine.CreateSceneObject("Input");
    object->AddComponent<Platform::PlayerInput>();
    manager = &object->AddComponent<InputManager>();
  }
  // Only queues the press; nothing reaches the manager until a frame runs.
  void Press() { input.QueuePointer(Platform::PointerPhase::Down, {10, 10}); }
  void Release() { input.QueuePointer(Platform::PointerPhase::Up, {10, 10}); }
  // Dereferences manager and its tap action, so it needs Build or a loaded scene first.
  InputActionStates State() { return manager->TapAction()->State().CurrentState(); }
};

}  // namespace

TEST_F(ManagerFixture, CreationBuildsAndRegistersTheTapAction) {
  Platform::LogCapture log;
  Build();
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Information, "INITAC"));
  ASSERT_NE(manager->TapAction(), nullptr);
  EXPECT_EQ(manager->TapAction()->ActionID, "Tap");
  EXPECT_EQ(InputManager::Instance(), manager);
  // Exactly one subscription: a second would perform each tap twice.
  EXPECT_EQ(object->GetComponent<Platform::PlayerInput>()->FindAction("Tap")->performed.Count(), 1u);
}

// Detection sends Desktop first, then Mobile if AutoMobileDetection is on, then ForcedMode unless
// it is None. With auto detection on and Desktop forced that gives Desktop, Mobile, Desktop, and
// the manager ends up not mobile.
TEST_F(ManagerFixture, ModeDetectionSendsOneToThreeEventsAndTheLastIsTheMode) {
  struct Case {
    bool autoDetect;
    InputModes forced;
    std::vector<InputModes> events;
    bool mobile;
  } cases[] = {
      {false, InputModes::None, {InputModes::Desktop}, false},
      {true, InputModes::None, {InputModes::Desktop, InputModes::Mobile}, true},
      {false, InputModes::Mobile, {InputModes::Desktop, InputModes::Mobile}, true},
      {true, InputModes::Mobile, {InputModes::Desktop, InputModes::Mobile, InputModes::Mobile}, true},
      {false, InputModes::Desktop, {InputModes::Desktop, InputModes::Desktop}, false},
      {true, InputModes::Desktop, {InputModes::Desktop, InputModes::Mobile, InputModes::Desktop}, false},
  };
  Build();
  for (const Case& c : cases) {
    // A new recorder for each case starts with an empty list. The manager is reused, so the cases
    // also show that a mobile result does not carry over into the next detection.
    ModeRecorder recorder;
    manager->AutoMobileDetection = c.autoDetect;
    manager->ForcedMode = c.forced;
    manager->ControlsModeDetection();
    EXPECT_EQ(recorder.modes, c.events) << c.autoDetect << " " << static_cast<int>(c.forced);
    EXPECT_EQ(manager->IsMobile(), c.mobile);
  }
}

TEST_F(ManagerFixture, DefaultsDetectMobileBeforeTheFirstFrame) {
  Build();
  // Created after Build and before the first frame, so the two events it records come from that
  // frame and not from creation. Code can thus still set ForcedMode between the two.
  ModeRecorder recorder;
  engine.RunFrame();
  EXPECT_EQ(recorder.modes, (std::vector<InputModes>{InputModes::Desktop, InputModes::Mobile}));
  EXPECT_TRUE(manager->IsMobile());
}

TEST_F(ManagerFixture, APressStartsAndPerformsInOneFrameAndAReleaseRestsInOffAfterTheFrame) {
  Build();
  int performed = 0;
  std::vector<InputActionStates> seen;
  manager->TapAction()->OnActionPerformed.Add([&](const Platform::InputCallbackContext&) {
    ++performed;
    // Records the state as a subscriber sees it: already Performed when the callback runs, not
    // Started.
    seen.push_back(State());
  });
  Press();
  engine.RunFrame();
  EXPECT_EQ(performed, 1);
  EXPECT_EQ(seen, std::vector<InputActionStates>{InputActionStates::Performed});
  // The after-frame step leaves Performed alone, so a held press keeps this state until the
  // release.
  EXPECT_EQ(State(), InputActionStates::Performed);
  EXPECT_EQ(manager->TapAction()->State().PreviousState(), InputActionStates::Started);
  Release();
  engine.RunFrame();
  // Cancelled for the rest of its frame, Off after the manager's after-frame step.
  EXPECT_EQ(State(), InputActionStates::Off);
  EXPECT_EQ(manager->TapAction()->State().PreviousState(), InputActionStates::Canceled);
  EXPECT_EQ(performed, 1);
}

TEST_F(ManagerFixture, StartedWithoutPerformedBecomesPerformedSilentlyAfterTheFrame) {
  Build();
  int performed = 0;
  manager->TapAction()->OnActionPerformed.Add([&](const Platform::InputCallbackContext&) { ++performed; });
  Platform::InputCallbackContext context;
  // Triggers the tap action directly, bypassing the platform, so no performed callback follows.
  // ProcessActionStates is then called by hand in place of the after-frame step: it moves Started
  // to Performed and Canceled to Off without calling OnActionPerformed.
  manager->TapAction()->TriggerActionStarted(context);
  EXPECT_EQ(State(), InputActionStates::Started);
  manager->ProcessActionStates();
  EXPECT_EQ(State(), InputActionStates::Performed);
  EXPECT_EQ(performed, 0);
  manager->TapAction()->TriggerActionCanceled(context);
  EXPECT_EQ(State(), InputActionStates::Canceled);
  manager->ProcessActionStates();
  EXPECT_EQ(State(), InputActionStates::Off);
}

TEST_F(ManagerFixture, MissingTapActionFailsCreationWithItsMessage) {
  // Replaces the settings from SetUp before Build, so the lookup of Tap fails during creation.
  input.SetSettings(*Platform::InputSettings::Parse(R"({"actions": []})", "empty"));
  Platform::LogCapture log;
  Build();
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No action Tap in input settings"));
  // The tap action exists even after the failure, so code that subscribes to it need not expect a
  // null pointer.
  EXPECT_EQ(manager->TapAction()->OnActionPerformed.Count(), 0u);
}

TEST_F(ManagerFixture, DestructionLeavesNoSubscribersAndLaterRemovalsAreHarmless) {
  Build();
  struct Ball {
    int taps = 0;
    void OnTap(const Platform::InputCallbackContext&) { ++taps; }
  } ball;
  InputManager::KVInputAction* tap = manager->TapAction();
  tap->OnActionPerformed.Add(&ball, &Ball::OnTap);
  // Fetched while the manager is alive, and still valid afterwards because only the manager
  // component is destroyed, not the object or its PlayerInput.
  Platform::InputAction* platformTap = object->GetComponent<Platform::PlayerInput>()->FindAction("Tap");
  engine.Destroy(*manager);
  // Lets a frame pass before checking that the manager is gone and its handlers are off the
  // platform action.
  engine.RunFrame();
  EXPECT_TRUE(InputManager::IsNull());
  EXPECT_EQ(platformTap->started.Count() + platformTap->performed.Count() + platformTap->canceled.Count(),
            0u);
  Press();
  engine.RunFrame();
  EXPECT_EQ(ball.taps, 0);
}

TEST_F(ManagerFixture, ASceneFileSetsUpTheManagerAndItsPlayerInput) {
  // The component types must be registered before loading, because the scene text refers to them
  // by name.
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
  Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
  Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  Platform::LogCapture log;
  Platform::Scene* scene = Platform::SceneLoader::LoadFromText(engine, R"({"objects": [{"name": "Input",
    "components": [{"type": "PlayerInput"}, {"type": "KVInput"},
                   {"type": "InputManager", "AutoMobileDetection": true, "ForcedMode": "Desktop"}]}]})",
                                                               "input.json");
  ASSERT_NE(scene, nullptr);
  manager = scene->FindObject("Input")->GetComponent<InputManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->TapAction(), nullptr);
  int taps = 0;
  manager->TapAction()->OnActionPerformed.Add([&](const Platform::InputCallbackContext&) { ++taps; });
  engine.RunFrame();
  // Auto detection picks Mobile, but the forced Desktop comes last and wins. Detection needs the
  // frame just run.
  EXPECT_FALSE(manager->IsMobile());
  // Queues a whole tap, so press and release fall in one frame: the action is performed once and
  // is already back at Off when the frame ends.
  input.QueueTap({1, 1});
  engine.RunFrame();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(State(), InputActionStates::Off);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}
