/*
 * Checks that the default analytics implementation starts out uninitialised and writes its
 * session-start message once, even when it is initialised twice.
 */
#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

using namespace Platform;

TEST(Analytics, TheDefaultLogsTheSessionStartOnceAtInformationLevel) {
  auto previous = Analytics::SetCurrent(nullptr);  // a fresh logging implementation
  LogCapture log;
  EXPECT_FALSE(Analytics::Current().IsInitialized());
  Analytics::Current().Initialize();
  Analytics::Current().Initialize();
  EXPECT_TRUE(Analytics::Current().IsInitialized());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Information);
  EXPECT_EQ(log.Entries()[0].message, "Analytics session started");
  // Puts back the implementation that was taken out at the top.
  Analytics::SetCurrent(std::move(previous));
}
