// The statistics file's text is what its JSON form dumps, so files written before and after stay
// the same bytes, for every kind of figure.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/stats/GameStatistics.h"

namespace {

TEST(GameStatistics, TheTextIsTheCompactJsonOfTheFigures) {
  const double seconds[] = {0.0,    1.0,    0.1,     59.999999,  1234.5678, 1e-7,
                            1e21,   3.0e15, 123456789012.25, std::numeric_limits<double>::max(),
                            -0.0,   std::nan(""), std::numeric_limits<double>::infinity()};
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

}  // namespace
