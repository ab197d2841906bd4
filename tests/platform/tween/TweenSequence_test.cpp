/*
 * Steps an engine by fixed frames and compares object transforms with values worked out by hand.
 * The tests build sequences with Append and Join, start them with Play and move time on with
 * RunFrames. Completion callbacks write to a log or a counter, which shows both that they ran and
 * how often. A tween given no ease follows the out-quad default, so half its time means three
 * quarters of its way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace Platform;

namespace {

constexpr float Frame = 0.125f;  // exact in binary, so the timeline lands on exact frame counts

// A failure is reported at these lines, not at the caller's, so the text in what has to tell which
// check it was.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The engine is declared first because a and b are initialised from it and refer to objects it
// owns.
struct TweenFixture : ::testing::Test {
  Engine engine{EngineSettings{Frame, 1}};
  SceneObject& a = engine.CreateSceneObject("a");
  SceneObject& b = engine.CreateSceneObject("b");
  void SetUp() override {
    a.GetTransform().SetPosition({0, -3, 0});
    b.GetTransform().SetPosition({0.5f, -3, 0});
    a.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    b.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  }
  Vector3 Pos(SceneObject& o) { return o.GetTransform().GetPosition(); }
  Vector3 Scl(SceneObject& o) { return o.GetTransform().GetLocalScale(); }
};

}  // namespace

// The merge animation: two balls fly apart and grow, meet, the survivor swells and flies back.
TEST_F(TweenFixture, MergeTimelineLandsOnItsValuesFrameByFrame) {
  const Vector3 sA = Scl(a), sB = Scl(b);
  const Vector3 spawn{0, -4, 0};
  std::vector<std::string> log;

  TweenSequence aSequence = Tween::Sequence();
  aSequence.Append(Tween::Move(a, {-1, 0, -2}, 0.75f).SetEase(Ease::OutQuad))
      .Join(Tween::Scale(a, sA * 2.0f, 0.75f))
      .Append(Tween::Move(a, {0, 0, -2}, 0.25f).SetEase(Ease::InQuad));
  TweenSequence bSequence = Tween::Sequence();
  bSequence.Append(Tween::Move(b, {1, 0, -2}, 0.75f).SetEase(Ease::OutQuad))
      .Join(Tween::Scale(b, sB * 2.0f, 0.75f))
      .Append(Tween::Move(b, {0, 0, -2}, 0.25f).SetEase(Ease::InQuad));
  TweenSequence zoomSequence = Tween::Sequence();
  // Built while a still has scale 0.5, yet its first tween grows from 1.0: a tween takes its
  // starting value when its turn comes, not when it is made. At frame 10 that gives 1 + 0.5 * 0.75
  // = 1.375.
  zoomSequence.Append(Tween::Scale(a, sA * 3.0f, 0.5f))
      .Append(Tween::Move(a, spawn, 1.0f).SetEase(Ease::InQuad))
      .Join(Tween::Scale(a, sA, 1.0f))
      .OnComplete([&] { log.push_back("zoom done"); });
  // Runs inside the frame in which b arrives. Completing a's sequence first puts a on its final
  // values, so the zoom starts from a known state. The callback holds references to local
  // sequences, which must outlive the frames run below.
  bSequence.OnComplete([&] {
    log.push_back("merge");
    aSequence.Complete();
    ExpectNear(Pos(a), {0, 0, -2}, "a completed at the meeting point");
    ExpectNear(Scl(a), sA * 2.0f, "a completed at twice its size");
    zoomSequence.Play();
  });
  // A joined tween runs beside the move and adds no time: 0.75 + 0.25 = 1.0.
  EXPECT_FLOAT_EQ(aSequence.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(zoomSequence.Duration(), 1.5f);
  aSequence.Play();
  bSequence.Play();

  // In the first row 3 of the move's 6 frames have passed; out-quad turns 0.5 into 0.75, so y = -3
  // + 0.75 * 3 = -0.75.
  struct Check {
    int frames;  // after this many frames since the start
    Vector3 aPos, aScale, bPos;
  } checks[] = {
      {3, {-0.75f, -0.75f, -1.5f}, {0.875f, 0.875f, 0.875f}, {0.875f, -0.75f, -1.5f}},  // 0.375 s
      {6, {-1, 0, -2}, {1, 1, 1}, {1, 0, -2}},                                          // 0.75 s
      {7, {-0.75f, 0, -2}, {1, 1, 1}, {0.75f, 0, -2}},                                  // 0.875 s
      {8, {0, 0, -2}, {1, 1, 1}, {0, 0, -2}},                                           // 1.0 s
      {10, {0, 0, -2}, {1.375f, 1.375f, 1.375f}, {0, 0, -2}},                           // 1.25 s
      {12, {0, 0, -2}, {1.5f, 1.5f, 1.5f}, {0, 0, -2}},                                 // 1.5 s
      {16, {0, -1, -1.5f}, {0.75f, 0.75f, 0.75f}, {0, 0, -2}},                          // 2.0 s
      {20, spawn, sA, {0, 0, -2}},                                                      // 2.5 s
  };
  int done = 0;
  for (const Check& c : checks) {
    // Runs just the frames since the previous row, so the rows must stay in rising order.
    engine.RunFrames(c.frames - done);
    done = c.frames;
    const std::string at = "after " + std::to_string(c.frames) + " frames";
    ExpectNear(Pos(a), c.aPos, "a position " + at);
    ExpectNear(Scl(a), c.aScale, "a scale " + at);
    ExpectNear(Pos(b), c.bPos, "b position " + at);
    // The zoom was started in this frame but a's scale is still 1. Its first step comes with the
    // next frame, which puts its end at 8 + 12 = 20.
    if (c.frames == 8) {
      EXPECT_EQ(log, std::vector<std::string>{"merge"});
    }
    if (c.frames == 16) {
      EXPECT_TRUE(zoomSequence.IsPlaying());
    }
  }
  EXPECT_EQ(log, (std::vector<std::string>{"merge", "zoom done"}));
  EXPECT_TRUE(zoomSequence.IsComplete());
  EXPECT_EQ(Tween::SystemOf(engine).PlayingCount(), 0u);
  // Further frames would expose a callback that fires again after the end.
  engine.RunFrames(3);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenFixture, NothingMovesBeforePlay) {
  TweenSequence s = Tween::Sequence();
  s.Append(Tween::Move(a, {5, 5, 5}, 0.5f));
  // Eight frames are 1 s, twice the tween's length.
  engine.RunFrames(8);
  ExpectNear(Pos(a), {0, -3, 0}, "unplayed");
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  engine.RunFrames(4);
  ExpectNear(Pos(a), {5, 5, 5}, "played");
}

TEST_F(TweenFixture, CompleteJumpsToTheEndOnceEvenBeforePlay) {
  int calls = 0;
  TweenSequence s = Tween::Sequence();
  s.Append(Tween::Move(a, {1, 2, 3}, 2.0f)).Append(Tween::Scale(a, {4, 4, 4}, 1.0f)).OnComplete([&] {
    ++calls;
  });
  s.Complete();
  ExpectNear(Pos(a), {1, 2, 3}, "position");
  ExpectNear(Scl(a), {4, 4, 4}, "scale");
  s.Complete();
  // Playing a completed sequence does not restart it: 30 frames are 3.75 s, enough for its 3 s to
  // run again and raise the count.
  s.Play();
  engine.RunFrames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenFixture, KillAllStopsEverySequenceOnTheObjectWithoutCallbacks) {
  int calls = 0;
  TweenSequence onA = Tween::Sequence();
  onA.Append(Tween::Move(a, {10, 0, 0}, 1.0f)).OnComplete([&] { ++calls; }).Play();
  TweenSequence notPlayed = Tween::Sequence();
  notPlayed.Append(Tween::Scale(a, {9, 9, 9}, 1.0f)).OnComplete([&] { ++calls; });
  TweenSequence onB = Tween::Sequence();
  onB.Append(Tween::Move(b, {-10, 0, 0}, 0.5f)).OnComplete([&] { ++calls; }).Play();
  engine.RunFrames(2);
  const Vector3 stoppedAt = Pos(a);
  // The result counts the killed sequences, with the one not yet played among them.
  EXPECT_EQ(Tween::KillAll(a), 2);
  notPlayed.Play();
  engine.RunFrames(10);
  ExpectNear(Pos(a), stoppedAt, "a stays where it was stopped");
  ExpectNear(Scl(a), {0.5f, 0.5f, 0.5f}, "the unplayed sequence was killed too");
  ExpectNear(Pos(b), {-10, 0, 0}, "b's sequence ran on");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onA.IsKilled());
}

TEST_F(TweenFixture, ADestroyedTargetEndsItsSequenceQuietly) {
  int calls = 0;
  TweenSequence s = Tween::Sequence();
  s.Append(Tween::Move(b, {3, 0, 0}, 1.0f)).Join(Tween::Move(a, {0, 3, 0}, 1.0f)).OnComplete([&] {
    ++calls;
  });
  s.Play();
  engine.RunFrames(2);
  // Two of the 8 frames have run. Losing one target ends the whole sequence, so a stops short as
  // well, though it still exists.
  engine.Destroy(b);
  engine.RunFrames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(s.IsKilled());
  EXPECT_LT(Pos(a).y, 3.0f);
}

TEST_F(TweenFixture, JoinRunsAlongsideTheTweenPlacedLastAndPausedGameTimeHoldsScaledSequences) {
  TweenSequence s = Tween::Sequence();
  s.Append(Tween::Move(a, {0, 0, 0}, 0.5f))
      .Append(Tween::Scale(a, {1, 1, 1}, 0.25f).SetEase(Ease::Linear))
      .Join(Tween::Move(b, {2, 0, 0}, 0.25f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  TweenSequence realTime = Tween::Sequence();
  realTime.Append(Tween::Move(a, {0, 9, 0}, 10.0f)).SetUnscaled(true);
  s.Play();
  engine.RunFrames(4);
  ExpectNear(Scl(a), {0.5f, 0.5f, 0.5f}, "the scale waits for the first move");
  ExpectNear(Pos(b), {0.5f, -3, 0}, "b's move starts with the scale");
  engine.RunFrame();
  ExpectNear(Scl(a), {0.75f, 0.75f, 0.75f}, "half way through the scale");
  ExpectNear(Pos(b), {1.25f, -1.5f, 0}, "half way through b's move");
  // The scaled sequence is held one frame before its end, while the unscaled one counts 4 * 0.125
  // = 0.5 s. The scale is put back by hand below because the fixture does not do it.
  Time::SetTimeScale(0.0f);
  realTime.Play();
  engine.RunFrames(4);
  Time::SetTimeScale(1.0f);
  ExpectNear(Scl(a), {0.75f, 0.75f, 0.75f}, "paused");
  EXPECT_FLOAT_EQ(realTime.Elapsed(), 0.5f);
}
