// The statistics file's text is what its JSON form dumps, so files written before and after stay
// the same bytes, for every kind of figure.

#include "game/stats/GameStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/stats/StatisticsKeeper.h"
#include "game/support/GameWorld.h"

namespace {

TEST(GameStatistics, TheTextIsTheCompactJsonOfTheFigures) {
  // The rows cover zero, whole numbers, fractions, very small and very large magnitudes and
  // negative zero, where two number writers most easily differ in digits or exponent form. JSON
  // has no number for NaN or infinity, so the last rows check that both ways of writing pick the
  // same substitute.
  const double seconds[] = {0.0,
                            1.0,
                            0.1,
                            59.999999,
                            1234.5678,
                            1e-7,
                            1e21,
                            3.0e15,
                            123456789012.25,
                            std::numeric_limits<double>::max(),
                            -0.0,
                            std::nan(""),
                            std::numeric_limits<double>::infinity()};
  // One string is reused for every row and starts out filled, so characters left over from a
  // longer earlier text would make the comparison fail.
  std::string text = "an earlier save's text, longer than some";
  for (double s : seconds) {
    SCOPED_TRACE(s);
    GameStatistics statistics;
    statistics.secondsPlayed = s;
    statistics.blocksBroken = 4096;
    statistics.picturesCompleted = INT64_MAX;
    statistics.highestBall = 1 << 30;
    statistics.totalEarned = 0;
    statistics.purchases = {1, 22, 333};
    statistics.WriteText(text);
    EXPECT_EQ(text, statistics.ToJson().dump());
  }
}

// Figures near the 64-bit limit stay there: a count never turns negative.
TEST(GameStatistics, TheKeeperHoldsEveryCountAtTheLimit) {
  // The world comes first because it holds the temporary save folder. The figures must be saved
  // before Game::Load, so that the keeper starts from them.
  GameTest::GameWorld world;
  GameStatistics nearTheLimit;
  nearTheLimit.blocksBroken = INT64_MAX;
  nearTheLimit.picturesCompleted = INT64_MAX;
  // Only 5 below the limit, so the 1000 points added later would overflow a plain addition; the
  // total has to stop at INT64_MAX.
  nearTheLimit.totalEarned = INT64_MAX - 5;
  nearTheLimit.purchases = {INT64_MAX, INT64_MAX, INT64_MAX};
  ASSERT_TRUE(nearTheLimit.Save());
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  StatisticsKeeper* keeper = StatisticsKeeper::Instance();
  ASSERT_NE(keeper, nullptr);
  keeper->BlockBroken();
  Korvane::Engine::GamePointsEvent::Trigger(Korvane::Engine::PointsMethods::Add, 1000);
  Korvane::Engine::GameEvent::Trigger(Korvane::Engine::GameEventTypes::ArtComplete);
  // One purchase of each type, so all three entries of the purchases array are pushed at their
  // limit.
  for (UpgradeType type : {UpgradeType::AddBall, UpgradeType::Speed, UpgradeType::Merge})
    UpgradeEvent::Trigger(type);
  const GameStatistics& s = keeper->Statistics();
  EXPECT_EQ(s.blocksBroken, INT64_MAX);
  EXPECT_EQ(s.picturesCompleted, INT64_MAX);
  EXPECT_EQ(s.totalEarned, INT64_MAX);
  EXPECT_EQ(s.purchases, (std::array<std::int64_t, 3>{INT64_MAX, INT64_MAX, INT64_MAX}));
}

}  // namespace
