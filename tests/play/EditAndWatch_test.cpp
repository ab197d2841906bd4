// What the windowed game offers a designer: F5 reads the scene again (a broken edit is shown, and the
// scene before it goes on), and F4 shows each AI character's state and its last transition.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "play/AIStateView.h"
#include "play/GameRunner.h"
#include "play/PlayEngine.h"
#include "play/SceneReload.h"
#include "play/SceneRunner.h"
#include "support/TempDataDir.h"
#include "tools/ai/AIBrain.h"

namespace {

// A brain that waits 0.2 s in "Wait", then goes to "Go" for good.
const char* const BrainScene = R"({"objects": [{"name": "Bot", "components": [
    {"type": "AIDecisionTimeInState", "AfterTimeMin": 0.2, "AfterTimeMax": 0.2},
    {"type": "AIBrain", "States": [
      {"StateName": "Wait", "Transitions": {"array": [
        {"Decision": {"object": "Bot", "component": "AIDecisionTimeInState"}, "TrueState": "Go"}]}},
      {"StateName": "Go"}]}]}]})";

// Each test works on its own scene file in a temporary folder. The folder is declared before the
// engine, so it outlives it.
class EditAndWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is made here because opening an output stream does not create missing
    // directories.
    std::filesystem::create_directories(dir.Path() / "scenes");
    run.assetsDir = dir.Path();
    run.scene = "edit";
  }
  // Each call replaces the whole file, and the temporary stream closes it before the next
  // statement reads the scene.
  void Write(const std::string& text) { std::ofstream(dir.Path() / "scenes" / "edit.json") << text; }

  TestSupport::TempDataDir dir;
  Play::RunSettings run;
  Platform::Engine engine{Platform::EngineSettings{1.0f / 60.0f, 3}};
};

TEST_F(EditAndWatch, AReloadReadsTheEditedSceneAndABrokenEditKeepsTheRunningOne) {
  Write(R"({"objects": [{"name": "Before"}]})");
  ASSERT_NE(Play::LoadScene(engine, run.assetsDir, run.scene, nullptr), nullptr);
  engine.RunFrame();

  std::vector<std::string> problems;
  Write(R"({"objects": [{"name": "After", "components": [{"type": "Camera", "fieldOfVeiw": 50}]}]})");
  // A refused reload returns false and fills problems, which the panel below shows to the
  // designer.
  EXPECT_FALSE(Play::ReloadScene(engine, run, Play::SceneRunner(), problems));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(
      problems.front().find("scenes/edit.json: objects[0].components[0].fieldOfVeiw: unknown field (did you "
                            "mean fieldOfView?)"),
      std::string::npos)
      << problems.front();
  // A frame is run before the check, so the old scene is shown to keep running and not merely to
  // be still in memory.
  engine.RunFrame();
  EXPECT_NE(engine.FindSceneObject("Before"), nullptr) << "the scene before the edit goes on";

  Play::SceneReloadPanel panel(engine);
  panel.ShowProblems(run.scene, problems);
  EXPECT_NE(panel.Text().find("fieldOfVeiw"), std::string::npos);
  EXPECT_NE(panel.Text().find("press F5 to try again"), std::string::npos);

  Write(R"({"objects": [{"name": "After", "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
  EXPECT_TRUE(Play::ReloadScene(engine, run, Play::SceneRunner(), problems));
  // The old scene's objects are looked for only after a frame has run on the new one.
  engine.RunFrame();
  EXPECT_EQ(engine.FindSceneObject("Before"), nullptr);
  EXPECT_NE(engine.FindSceneObject("After"), nullptr);
}

TEST_F(EditAndWatch, TheAiViewShowsTheStateAndFlashesTheTransitionWithItsDecision) {
  Write(BrainScene);
  ASSERT_NE(Play::LoadScene(engine, run.assetsDir, run.scene, nullptr), nullptr);
  Play::AIStateView view(engine);
  view.SetVisible(true);
  engine.RunFrame();
  // The view is updated after the frame, so it reads the state the brain has reached in it.
  view.Update();
  const auto* brain = engine.FindSceneObject("Bot")->GetComponent<Korvane::Tools::AIBrain>();
  EXPECT_EQ(view.TextOf(*brain), "Wait");
  // Twenty frames of 1/60 s make about 0.33 s. That is past the 0.2 s wait, yet soon enough for
  // the transition to be still on show.
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame();
    view.Update();
  }
  EXPECT_EQ(view.TextOf(*brain), "Wait > Go\nAIDecisionTimeInState");
  // Another 120 frames are 2 s of game time. The view is updated only once after them, so the
  // flash has to end by time passed and not by a number of updates.
  for (int i = 0; i < 120; ++i) engine.RunFrame();
  view.Update();
  EXPECT_EQ(view.TextOf(*brain), "Go") << "the flash is over";
  ASSERT_NE(engine.FindSceneObject("AI state of Bot"), nullptr);
  // The label is an object in the engine, found by name. Hiding the view must take it out at once,
  // with no frame in between.
  view.SetVisible(false);
  EXPECT_EQ(engine.FindSceneObject("AI state of Bot"), nullptr) << "hidden labels are out of play";
}

}  // namespace
