// Routines and delayed calls.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Platform {
namespace {

// Each routine notes its progress as text@frame, so one comparison of the log checks both the
// order of events and the frame they happened in.
struct Runner : Component {
  std::vector<std::string> log;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::FrameCount())); }

  Routine Frames(int n) {
    Note("begin");
    co_await WaitFrames{n};
    Note("end");
  }
  Routine Seconds(float s) {
    co_await WaitSeconds{s};
    Note("seconds");
  }
  Routine RealSeconds(float s) {
    co_await WaitRealSeconds{s};
    Note("real");
  }
  Routine Inner() {
    Note("inner");
    co_await NextFrame();
    Note("inner-end");
  }
  Routine Outer() {
    co_await Inner();
    Note("outer");
  }
  // Waits a frame first, so the exception comes out of a later resume and not out of the call that
  // starts the routine.
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  // The inner routine's exception resurfaces at the co_await, which is why an ordinary try block
  // can catch it.
  Routine CatchesInner() {
    try {
      co_await Throws();
    } catch (const std::exception& e) {
      Note(std::string("caught ") + e.what());
    }
  }
  Routine Forever() {
    for (;;) {
      Note("tick");
      co_await NextFrame();
    }
  }
  Routine WaitFor(RoutineHandle other) {
    co_await other;
    Note("other-done");
  }
  // The stop arrives while this body is running, so the body still goes on to its next co_await;
  // it is just not resumed from there.
  Routine StopsItself() {
    Note("before");
    StopAllRoutines();
    co_await NextFrame();
    Note("never");
  }

  // Holds a local whose end is noted, and runs until stopped.
  struct Held {
    Runner* runner;
    std::string name;
    // Runs when the coroutine's frame is destroyed, which makes the moment of stopping visible in
    // the log. It writes to the runner, so the runner must still exist then.
    ~Held() { runner->log.push_back("drop " + name); }
  };
  Routine Holds(std::string name) {
    Held held{this, std::move(name)};
    for (;;) co_await NextFrame();
  }

  int calls = 0;
  // Invoke finds methods by string, so "Hit" has to be registered before a test can call it by
  // name.
  void OnCreate() override { RegisterInvoke("Hit", &Runner::Hit); }
  void Hit() { Note("hit" + std::to_string(++calls)); }
};

// GoogleTest builds a new fixture for each test, so the expected frame numbers start from 0. The
// engine is declared first because the runner's initialiser uses it; a frame lasts 0.1 s.
class RoutineTest : public ::testing::Test {
 protected:
  Engine engine{EngineSettings{0.1f, 0}};
  Runner& runner = engine.CreateSceneObject("R").AddComponent<Runner>();
};

TEST_F(RoutineTest, StartsAtOnceAndResumesAfterFrames) {
  runner.StartRoutine(runner.Frames(2));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0"}));
  // The third frame shows that nothing more is noted once the routine has ended at frame 2.
  engine.RunFrames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0", "end@2"}));
  auto done = runner.StartRoutine(runner.Frames(0));  // no wait: ends inside StartRoutine
  EXPECT_FALSE(done.IsRunning());
}

TEST_F(RoutineTest, GameSecondsHoldWhilePausedRealSecondsDoNot) {
  runner.StartRoutine(runner.Seconds(0.3f));
  runner.StartRoutine(runner.RealSeconds(0.3f));
  Time::SetTimeScale(0.0f);
  // Both waits need 0.3 s, or three frames. The real one ends at frame 3 despite the zero scale;
  // the game one gains nothing in five paused frames and then needs frames 6, 7 and 8.
  engine.RunFrames(5);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"real@3"}));
  Time::SetTimeScale(1.0f);
  engine.RunFrames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"real@3", "seconds@8"}));
}

TEST_F(RoutineTest, NestedRoutinesAndWaitingOnAnother) {
  auto outer = runner.StartRoutine(runner.Outer());
  // The waiter continues in the same frame its target ends, so the whole chain finishes at frame
  // 1.
  runner.StartRoutine(runner.WaitFor(outer));
  engine.RunFrames(2);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"inner@0", "inner-end@1", "outer@1", "other-done@1"}));
}

TEST_F(RoutineTest, ExceptionsPropagateToTheAwaiterOrAreLogged) {
  LogCapture capture;
  runner.StartRoutine(runner.CatchesInner());
  // The same failing routine with nobody awaiting it: the error goes to the log, and RunFrame
  // returns normally.
  auto failing = runner.StartRoutine(runner.Throws());
  engine.RunFrame();
  EXPECT_EQ(runner.log, (std::vector<std::string>{"caught routine failed@1"}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine failed"));
  EXPECT_FALSE(failing.IsRunning());
}

TEST_F(RoutineTest, StopsOnDeactivationAndDestructionButNotOnDisable) {
  auto forever = runner.StartRoutine(runner.Forever());
  runner.SetEnabled(false);
  engine.RunFrame();
  EXPECT_TRUE(forever.IsRunning());
  runner.SetEnabled(true);
  // Deactivation takes effect at once, with no frame run before the check.
  runner.GetSceneObject().SetActive(false);
  EXPECT_FALSE(forever.IsRunning());
  runner.GetSceneObject().SetActive(true);

  forever = runner.StartRoutine(runner.Forever());
  engine.Destroy(runner.GetSceneObject());
  EXPECT_FALSE(forever.IsRunning());
}

TEST_F(RoutineTest, DeactivationStopsExactlyTheObjectsOwnRoutinesInTheOrderTheyStarted) {
  Runner& other = engine.CreateSceneObject("Other").AddComponent<Runner>();
  runner.StartRoutine(runner.Holds("a1"));
  other.StartRoutine(other.Holds("b1"));
  RoutineHandle gone = runner.StartRoutine(runner.Holds("a2"));
  runner.StartRoutine(runner.Holds("a3"));
  engine.RunFrame();
  runner.StopRoutine(gone);  // its slot goes to the next routine started
  // Taking over the slot of a2 puts b2 among the runner's own routines, so stopping must go by
  // owner and not by a range of slots.
  other.StartRoutine(other.Holds("b2"));
  runner.StartRoutine(runner.Holds("a4"));
  engine.RunFrame();
  // Removes the "drop a2" left by StopRoutine, so the list below holds only what deactivation
  // stopped.
  runner.log.clear();

  runner.GetSceneObject().SetActive(false);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"drop a1", "drop a3", "drop a4"}));
  EXPECT_TRUE(other.log.empty());
  engine.RunFrame();
  other.GetSceneObject().SetActive(false);
  EXPECT_EQ(other.log, (std::vector<std::string>{"drop b1", "drop b2"}));
}

TEST_F(RoutineTest, StopRoutineAndSelfStop) {
  auto forever = runner.StartRoutine(runner.Forever());
  engine.RunFrame();
  runner.StopRoutine(forever);
  engine.RunFrame();
  EXPECT_EQ(runner.log, (std::vector<std::string>{"tick@0", "tick@1"}));
  runner.log.clear();
  auto self = runner.StartRoutine(runner.StopsItself());
  engine.RunFrames(2);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"before@2"}));
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  LogCapture capture;
  runner.GetSceneObject().SetActive(false);
  auto h = runner.StartRoutine(runner.Forever());
  EXPECT_FALSE(h.IsRunning());
  // Forever notes a tick as soon as it starts, so an empty log means its body was not entered at
  // all.
  EXPECT_TRUE(runner.log.empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, DelayedCallsByName) {
  // Frames end at 0.1, 0.2 and 0.3 s, so a 0.25 s delay is first reached at frame 3.
  runner.Invoke("Hit", 0.25f);
  EXPECT_TRUE(runner.IsInvoking("Hit"));
  engine.RunFrames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"hit1@3"}));
  EXPECT_FALSE(runner.IsInvoking());

  runner.InvokeRepeating("Hit", 0.1f, 0.2f);
  engine.RunFrames(5);  // due at frames 4, 6, 8
  EXPECT_EQ(runner.log, (std::vector<std::string>{"hit1@3", "hit2@4", "hit3@6", "hit4@8"}));
  runner.CancelInvoke("Hit");
  // These frames run to 11 and pass frame 10, where the next repeat would have fallen.
  engine.RunFrames(3);
  EXPECT_EQ(runner.calls, 4);

  runner.Invoke("Hit", 0.1f);
  // Unlike routines, which survive disabling, a pending call is dropped, and enabling again does
  // not bring it back.
  runner.SetEnabled(false);  // disabling cancels
  runner.SetEnabled(true);
  engine.RunFrames(3);
  EXPECT_EQ(runner.calls, 4);

  LogCapture capture;
  // No frame runs before the check, so an unknown name is reported by Invoke itself and not when
  // the call falls due.
  runner.Invoke("Missing", 0.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Missing"));
}

}  // namespace
}  // namespace Platform
