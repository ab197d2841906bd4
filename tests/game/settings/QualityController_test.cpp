// Auto quality follows the measured frame times: down a level when frames miss their budget, back
// up after a while with room to spare; Low and High stay where they are.

#include "game/settings/QualityController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double Budget = 1.0 / 60.0;

// Feeds `frames` frames of `seconds` each; the levels the controller was at after each change.
std::vector<int> Feed(QualityController& q, int frames, double seconds) {
  std::vector<int> changes;
  for (int i = 0; i < frames; ++i)
    if (q.AddFrame(seconds)) changes.push_back(q.CurrentLevel());
  return changes;
}

TEST(QualityController, AutoStepsDownOnSlowFramesAndBackUpWhenThereIsRoom) {
  QualityController q(GraphicsQuality::Auto, Budget);
  EXPECT_EQ(q.CurrentLevel(), QualityController::Highest);
  // A software renderer's 40 ms frames: one step per window, waiting for each change to settle.
  const int perStep = QualityController::Window + QualityController::Settle;
  EXPECT_EQ(Feed(q, 10 * perStep, 0.040), (std::vector<int>{2, 1, 0})) << "down to the lowest, no further";
  // Frames within budget but without much room: no change either way.
  EXPECT_TRUE(Feed(q, 10 * perStep, 0.015).empty());
  // Plenty of room: up again, each step only after several roomy windows.
  const std::vector<int> up = Feed(q, 40 * perStep, 0.005);
  EXPECT_EQ(up, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Feed(q, 10 * perStep, 0.005).empty()) << "the highest is the top";
}

TEST(QualityController, AFewSlowFramesInAWindowDoNotStepDown) {
  QualityController q(GraphicsQuality::Auto, Budget);
  std::vector<int> changes;
  for (int i = 0; i < 600; ++i)
    if (q.AddFrame(i % 15 == 0 ? 0.120 : 0.012)) changes.push_back(q.CurrentLevel());  // a stall now and then
  EXPECT_TRUE(changes.empty());
}

TEST(QualityController, LowAndHighStayFixedWhateverTheFrameTimes) {
  QualityController low(GraphicsQuality::Low, Budget);
  QualityController high(GraphicsQuality::High, Budget);
  EXPECT_TRUE(Feed(low, 2000, 0.002).empty());
  EXPECT_TRUE(Feed(high, 2000, 0.100).empty());
  EXPECT_EQ(low.CurrentLevel(), 0);
  EXPECT_EQ(high.CurrentLevel(), QualityController::Highest);
  EXPECT_EQ(QualityController::Level(high.CurrentLevel()).samples, 4);
  EXPECT_EQ(QualityController::Level(low.CurrentLevel()).samples, 1);
  EXPECT_LT(QualityController::Level(low.CurrentLevel()).renderScale, 1.0f);
  high.SetChoice(GraphicsQuality::Auto);
  EXPECT_EQ(Feed(high, 200, 0.100).front(), 2) << "a switch to Auto adapts from there";
}

// A machine that can almost afford the highest level: it has room at the level below, misses the
// budget at the highest. Auto tries the highest again only after a wait that grows, so after the
// first seconds hardly any frame misses its budget.
TEST(QualityController, ALevelThatFailedIsTriedAgainLessAndLessOften) {
  QualityController q(GraphicsQuality::Auto, Budget);
  const auto cost = [](int level) { return level == QualityController::Highest ? 0.023 : 0.009; };
  constexpr int Frames = 10 * 60 * 60;  // ten minutes
  int over = 0, counted = 0, tries = 0;
  for (int frame = 0; frame < Frames; ++frame) {
    const double seconds = cost(q.CurrentLevel());
    if (frame >= 5 * 60) {
      ++counted;
      over += seconds > Budget ? 1 : 0;
    }
    if (q.AddFrame(seconds) && q.CurrentLevel() == QualityController::Highest) ++tries;
  }
  EXPECT_GE(tries, 1) << "the highest is tried again";
  EXPECT_LE(tries, 6) << "but less and less often";
  EXPECT_LE(static_cast<double>(over) / counted, 0.01);
  // Over the first two minutes too.
  QualityController early(GraphicsQuality::Auto, Budget);
  over = counted = 0;
  for (int frame = 0; frame < 2 * 60 * 60; ++frame) {
    const double seconds = cost(early.CurrentLevel());
    if (frame >= 5 * 60) {
      ++counted;
      over += seconds > Budget ? 1 : 0;
    }
    early.AddFrame(seconds);
  }
  EXPECT_LE(static_cast<double>(over) / counted, 0.01);
}

}  // namespace
