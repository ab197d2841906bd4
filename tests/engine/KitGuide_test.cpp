// docs/KIT.md's steps, each a scene file under docs/kit/: each loads without a problem and its
// enemy does what the guide says it does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/characters/Character.h"
#include "engine/health/Health.h"
#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/ToolsComponents.h"

namespace {

using Korvane::Engine::Character;
using Korvane::Engine::Health;
using Platform::LogCapture;
using Platform::LogLevel;

// Loads a guide step into a fresh engine and lets the tests watch the result over a fixed number
// of frames.
class KitGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
    Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
    Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  }
  // Layer settings are static, not owned by the engine, so they are put back to keep one test from
  // affecting the next.
  ~KitGuideTest() override { Platform::Layers::ResetToDefaults(); }
  // Loads docs/kit/<step>.json; the hopper, or nullptr. Nothing of it may be a warning or an error.
  Platform::SceneObject* LoadStep(const std::string& step) {
    LogCapture capture;
    // The docs folder is looked up beside the assets directory, not inside it.
    const auto file = std::filesystem::path(ZV_ASSETS_DIR).parent_path() / "docs" / "kit" / (step + ".json");
    // Returns before the log checks, so callers must assert that the result is not null.
    if (Platform::SceneLoader::Load(engine, file.string()) == nullptr) return nullptr;
    // One frame runs before the log is checked, so problems raised by that first frame are caught
    // too.
    engine.RunFrame();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    // Matches only warnings whose text contains "needs", the wording used for a missing companion
    // component.
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "needs")) << "a part of the enemy is missing";
    return engine.FindSceneObject("Hopper");
  }
  Platform::Vector3 Position(const Platform::SceneObject& o) { return o.GetTransform().GetPosition(); }

  Platform::Engine engine{Platform::EngineSettings{1.0f / 60.0f, 7}};
};

TEST_F(KitGuideTest, Step1TheBodyStandsOnTheFloor) {
  Platform::SceneObject* hopper = LoadStep("step1-body");
  ASSERT_NE(hopper, nullptr);
  // Two seconds at 60 frames each, time for the body to settle.
  engine.RunFrames(120);
  EXPECT_NEAR(Position(*hopper).y, 0.6f, 0.1f) << "half its height above the floor";
  EXPECT_NEAR(Position(*hopper).x, 0.0f, 0.01f) << "nothing moves it yet";
}

TEST_F(KitGuideTest, Step2ThePatrolWalksJumpsAndTurnsAtTheWall) {
  Platform::SceneObject* hopper = LoadStep("step2-jumping-patrol");
  ASSERT_NE(hopper, nullptr);
  // Tracks the extremes on every frame, because the final position alone would show neither the
  // wall nor a jump.
  float lowestX = 0, highestY = 0;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    engine.RunFrame();
    lowestX = std::min(lowestX, Position(*hopper).x);
    highestY = std::max(highestY, Position(*hopper).y);
  }
  EXPECT_LT(lowestX, -8.0f) << "it walked left to the wall";
  // Measured from the turning point: if it got to -8.5, it must end to the right of -6.5.
  EXPECT_GT(Position(*hopper).x, lowestX + 2.0f) << "and came back";
  // Standing height is about 0.6, as step 1 checks, so passing 1.0 takes a jump.
  EXPECT_GT(highestY, 1.0f) << "jumping on the way";
}

TEST_F(KitGuideTest, Step3ItHurtsWhatItTouchesOnThePlayerLayer) {
  Platform::SceneObject* hopper = LoadStep("step3-health-and-contact-damage");
  ASSERT_NE(hopper, nullptr);
  Health* dummy = engine.FindSceneObject("Dummy")->GetComponent<Health>();
  ASSERT_NE(dummy, nullptr);
  engine.RunFrames(6 * 60);
  // An exact value, so a second hit within these six seconds would fail as surely as none.
  EXPECT_EQ(dummy->CurrentHealth, 95) << "the hopper walked into the dummy, once";
  EXPECT_EQ(hopper->GetComponent<Health>()->CurrentHealth, 20);
}

}  // namespace
