// Frame and physics-step timing.

#include "platform/scene/Time.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Counts physics steps and keeps the frame time seen inside the last one, to check how the engine
// turns frame time into fixed steps. Time is read and set through static functions shared by the
// whole process, and the tests rely on a new Engine to reset it.
struct StepCounter : Component {
  int steps = 0;
  float stepTime = 0;
  void OnPhysicsStep() override {
    ++steps;
    stepTime = Time::FrameTime();
  }
};

TEST(Time, FixedStepsFollowGameTime) {
  Engine engine(EngineSettings{1.0f / 60.0f, 0});
  auto& counter = engine.CreateSceneObject().AddComponent<StepCounter>();
  // A frame is shorter than a step, so ten of the 60 frames pass without one while time adds up.
  engine.RunFrames(60);  // one second: 50 steps of 0.02
  EXPECT_EQ(counter.steps, 50);
  EXPECT_FLOAT_EQ(counter.stepTime, 0.02f);
  EXPECT_EQ(Time::FrameCount(), 60);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);

  Time::SetTimeScale(0.0f);  // paused: no steps, no game time
  engine.RunFrames(30);
  EXPECT_EQ(counter.steps, 50);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-6);
  EXPECT_FLOAT_EQ(Time::FrameTime(), 0.0f);
}

TEST(Time, SlowFrameRunsAtMostTheMaximumOfSteps) {
  Engine engine;
  auto& counter = engine.CreateSceneObject().AddComponent<StepCounter>();
  Time::SetMaxFixedStepsPerFrame(3);
  // One second would owe 50 steps of 0.02, but the limit cuts it to 3. If the rest were kept, the
  // next short frame would run 3 more instead of 1.
  engine.RunFrame(1.0f);
  EXPECT_EQ(counter.steps, 3);
  engine.RunFrame(0.02f);  // the dropped time is not owed
  EXPECT_EQ(counter.steps, 4);
}

TEST(Time, EngineStartsFromCleanTime) {
  {
    Engine engine;
    Time::SetTimeScale(0.5f);
    Time::SetTargetFrameRate(60);
    engine.RunFrames(3);
  }
  Engine engine;
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::TargetFrameRate(), -1);
  EXPECT_FLOAT_EQ(Time::FixedStep(), 0.02f);
}

}  // namespace
}  // namespace Platform
