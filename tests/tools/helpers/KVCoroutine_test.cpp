/*
 * Pins down when the wait routines resume, counted in frames, game time or unscaled time. A Waiter
 * awaits the wait under test and stores the frame at which it went on, while the test steps the
 * engine in frames of 0.1 s.
 */
#include "tools/helpers/KVCoroutine.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace {

using namespace Korvane::Tools;
using Platform::Routine;

// Runs one wait inside a routine and remembers the frame at which it resumed.
struct Waiter : Platform::Component {
  // -1 means the wait has not ended yet.
  std::int64_t resumedAt = -1;
  Routine Await(Routine wait) {
    co_await std::move(wait);
    resumedAt = Platform::Time::FrameCount();
  }
};

class KVCoroutineTest : public ::testing::Test {
 protected:
  // Also runs after a failed assertion, so a scale of 0 does not outlast its test.
  void TearDown() override { Platform::Time::SetTimeScale(1.0f); }
  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
  Waiter& waiter = engine.CreateSceneObject("waiter").AddComponent<Waiter>();
};

TEST_F(KVCoroutineTest, NothingToWaitFinishesWithoutWaitingAFrame) {
  // The unary plus turns each lambda into a plain function pointer, giving the list the one common
  // type it needs.
  for (auto wait : {+[] { return KVCoroutine::WaitFor(0.0f); }, +[] { return KVCoroutine::WaitForFrames(0); },
                    +[] { return KVCoroutine::WaitForUnscaled(-1.0f); }}) {
    waiter.resumedAt = -1;
    waiter.StartRoutine(waiter.Await(wait()));
    // No frame is run in between: the routine has to finish inside StartRoutine.
    EXPECT_EQ(waiter.resumedAt, Platform::Time::FrameCount());
  }
}

TEST_F(KVCoroutineTest, WaitForFramesCountsFrames) {
  engine.RunFrame();
  const std::int64_t start = Platform::Time::FrameCount();
  waiter.StartRoutine(waiter.Await(KVCoroutine::WaitForFrames(3)));
  engine.RunFrames(2);
  EXPECT_EQ(waiter.resumedAt, -1);
  engine.RunFrame();
  EXPECT_EQ(waiter.resumedAt, start + 3);
}

TEST_F(KVCoroutineTest, GameTimeWaitStallsWhilePausedButUnscaledWaitRunsOn) {
  Waiter& unscaled = engine.CreateSceneObject("unscaled").AddComponent<Waiter>();
  engine.RunFrame();
  waiter.StartRoutine(waiter.Await(KVCoroutine::WaitFor(0.25f)));
  unscaled.StartRoutine(unscaled.Await(KVCoroutine::WaitForUnscaled(0.25f)));
  Platform::Time::SetTimeScale(0.0f);
  // Gives the unscaled wait 0.5 s, past its 0.25 s, while game time stands still.
  engine.RunFrames(5);
  EXPECT_EQ(waiter.resumedAt, -1);
  EXPECT_GE(unscaled.resumedAt, 0);
  Platform::Time::SetTimeScale(1.0f);
  engine.RunFrames(2);
  EXPECT_EQ(waiter.resumedAt, -1);  // 0.2 s of game time so far
  engine.RunFrame();
  EXPECT_GE(waiter.resumedAt, 0);
}

}  // namespace
