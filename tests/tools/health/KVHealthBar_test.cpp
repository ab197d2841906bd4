// The health bar driven frame by frame, in play and while the game is paused.

#include "tools/health/KVHealthBar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/BarRenderer.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace {

using Korvane::Engine::KVDamageTakenEvent;
using Korvane::Tools::BufferState;
using Korvane::Tools::KVHealthBar;

class HealthBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    barObject.GetTransform().SetParent(&block.GetTransform(), false);
    engine.RunFrame();  // the bar's start: it takes its parent and levels the marker
  }
  void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

  void Report(Platform::SceneObject& object, float current, float max = 10.0f) {
    KVDamageTakenEvent::Trigger({}, &object, {}, current, 1.0f, current + 1.0f, max);
  }
  float Fill() const { return renderer.fillValue; }
  float Marker() const { return renderer.bufferValue; }

  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};  // 0.1 s of real time per frame
  Platform::SceneObject& block = engine.CreateSceneObject("block");
  Platform::SceneObject& barObject = engine.CreateSceneObject("bar");
  Platform::BarRenderer& renderer = barObject.AddComponent<Platform::BarRenderer>();
  KVHealthBar& bar = barObject.AddComponent<KVHealthBar>();
};

class MarkerTimingTest : public HealthBarTest, public ::testing::WithParamInterface<float> {};

// 10 to 7 hit points of 10: the fill drops at once; the marker waits 0.3 s of real time, then falls
// 0.2 per second for 1.5 s, whatever the time scale.
TEST_P(MarkerTimingTest, MarkerWaitsItsDelayThenFallsAtItsSpeedInRealTime) {
  Platform::Time::SetTimeScale(GetParam());
  Platform::LogCapture log;
  Report(block, 7.0f);
  EXPECT_FLOAT_EQ(Fill(), 0.7f);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Information, "Idle"));

  engine.RunFrames(2);  // 0.2 s: still waiting
  EXPECT_EQ(bar.GetBufferState(), BufferState::Idle);
  engine.RunFrame();  // 0.3 s: the wait ends after this frame's marker step
  EXPECT_EQ(bar.GetBufferState(), BufferState::Moving);
  EXPECT_FLOAT_EQ(Marker(), 1.0f);
  engine.RunFrames(5);  // 0.5 s moving
  EXPECT_NEAR(Marker(), 0.9f, 1e-4f);
  engine.RunFrames(8);  // 1.3 s moving
  EXPECT_NEAR(Marker(), 0.74f, 1e-4f);
  EXPECT_EQ(bar.GetBufferState(), BufferState::Moving);
  engine.RunFrames(2);  // 1.5 s: at the fill, give or take the rounding of the summed steps
  EXPECT_NEAR(Marker(), 0.7f, 1e-4f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(Marker(), 0.7f);
  EXPECT_EQ(bar.GetBufferState(), BufferState::Idle);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, MarkerTimingTest, ::testing::Values(1.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return std::string(p.param == 0.0f ? "Paused" : "Running");
                         });

TEST_F(HealthBarTest, SecondHitWhileMovingKeepsTheMarkerGoingWithoutANewPause) {
  Report(block, 7.0f);
  engine.RunFrames(5);  // moving for 0.2 s
  const float marker = Marker();
  Platform::LogCapture log;
  Report(block, 4.0f);
  EXPECT_FLOAT_EQ(Fill(), 0.4f);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Information, "Moving"));
  engine.RunFrame();
  EXPECT_NEAR(Marker(), marker - 0.02f, 1e-4f);
  engine.RunFrames(40);
  EXPECT_FLOAT_EQ(Marker(), 0.4f);
  EXPECT_EQ(bar.GetBufferState(), BufferState::Idle);
}

TEST_F(HealthBarTest, MarkerBelowTheFillJumpsUpToItInOneStep) {
  Report(block, 3.0f);
  engine.RunFrames(60);
  ASSERT_FLOAT_EQ(Marker(), 0.3f);
  Report(block, 2.0f);
  Report(block, 8.0f);  // healed during the pause
  engine.RunFrames(4);
  EXPECT_FLOAT_EQ(Marker(), 0.8f);
  EXPECT_EQ(bar.GetBufferState(), BufferState::Idle);
}

TEST_F(HealthBarTest, OnlyTheParentsReportsCountAndAZeroMaximumShowsAnEmptyBar) {
  Platform::SceneObject& other = engine.CreateSceneObject("other");
  Report(other, 1.0f);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_EQ(bar.OwnerId, block.GetId());

  Report(block, 5.0f, 0.0f);
  EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(HealthBarTest, ABarPlacedInactiveShowsUpOnItsOwnersFirstHitUnlessItIsDisabled) {
  struct Case {
    bool enabled;
    bool shows;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.enabled);
    Platform::SceneObject& owner = engine.CreateSceneObject("walker");
    Platform::SceneObject& hidden = engine.CreateSceneObject("hidden bar");
    hidden.GetTransform().SetParent(&owner.GetTransform(), false);
    hidden.SetActive(false);
    auto& hiddenRenderer = hidden.AddComponent<Platform::BarRenderer>();
    hidden.AddComponent<KVHealthBar>().SetEnabled(c.enabled);
    engine.RunFrame();

    Report(owner, 6.0f);
    EXPECT_EQ(hidden.IsActiveSelf(), c.shows);
    EXPECT_FLOAT_EQ(hiddenRenderer.fillValue, c.shows ? 0.6f : 1.0f);
    engine.RunFrame();  // its first frame keeps the marker where the hit left it
    EXPECT_FLOAT_EQ(hiddenRenderer.bufferValue, 1.0f);
  }
}

}  // namespace
