// A fresh game with no player: whichever way the random launch sends the first ball, it reaches
// the picture within the first minute (seed 3 once sent it round the picture for minutes).

#include <gtest/gtest.h>

#include "game/autoplay/PlaySession.h"
#include "support/TempDataDir.h"

namespace {

TEST(LostBall, EveryOneOfTenSeedsEarnsInTheFirstMinuteWithoutAPlayer) {
  for (std::uint32_t seed = 0; seed < 10; ++seed) {
    TestSupport::TempDataDir dataDir;
    PlaySession::Options options;
    options.seed = seed;
    PlaySession session(options);
    ASSERT_TRUE(session.IsLoaded());
    session.RunUntil(60.0);
    EXPECT_GE(session.Stats().currency, 110 + 8) << "seed " << seed << " earned too little";
  }
}

}  // namespace
