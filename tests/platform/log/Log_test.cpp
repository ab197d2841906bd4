#include "platform/log/Log.h"

#include <gtest/gtest.h>

using Platform::LogCapture;
using Platform::LogLevel;

TEST(Log, CaptureSeesEveryLevelAndRestoresThePreviousSink) {
  LogCapture outer;
  {
    LogCapture inner;
    Platform::Log::Information("one");
    Platform::Log::Warning("two");
    Platform::Log::Error("three");
    EXPECT_EQ(inner.Entries().size(), 3u);
    EXPECT_TRUE(inner.Contains(LogLevel::Warning, "two"));
    EXPECT_FALSE(inner.Contains(LogLevel::Error, "two"));
  }
  Platform::Log::Error("after");
  ASSERT_EQ(outer.Entries().size(), 1u);
  EXPECT_EQ(outer.Entries()[0].message, "after");
}
