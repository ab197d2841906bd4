#include "platform/log/Assert.h"

#include <gtest/gtest.h>

using Platform::LogCapture;
using Platform::LogLevel;

namespace {

int Doubled(int value) {
  ZV_ASSERT(value >= 0, "Doubler", "a negative value reached the doubler", -1);
  return value * 2;
}

void Count(int value, int& counted) {
  ZV_ASSERT(value >= 0, "Counter", "a negative value reached the counter");
  ++counted;
}

}  // namespace

TEST(Assert, AHoldingConditionRunsOnAndLogsNothing) {
  LogCapture log;
  int counted = 0;
  EXPECT_EQ(Doubled(21), 42);
  Count(3, counted);
  EXPECT_EQ(counted, 1);
  EXPECT_TRUE(log.Entries().empty());
}

#ifdef NDEBUG
// A release build logs the tagged error and leaves the function with the given value.
TEST(Assert, AFailedCheckLogsAndReturnsSafelyInRelease) {
  LogCapture log;
  int counted = 0;
  EXPECT_EQ(Doubled(-5), -1);
  Count(-1, counted);
  EXPECT_EQ(counted, 0) << "the rest of the function must not run";
  ASSERT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(log.Entries()[0].message, "[Doubler] a negative value reached the doubler");
  EXPECT_EQ(log.Entries()[1].message, "[Counter] a negative value reached the counter");
}
#else
// A debug build stops where the check failed, naming the condition.
TEST(AssertDeathTest, AFailedCheckStopsInDebug) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Doubled(-5), "value >= 0");
  int counted = 0;
  EXPECT_DEATH(Count(-1, counted), "negative value reached the counter");
}
#endif
