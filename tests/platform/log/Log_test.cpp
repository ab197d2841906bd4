/*
 * Checks that log messages go to the innermost live LogCapture with their level and text, and that
 * a reporter's name given as first argument becomes a bracketed prefix of the stored message.
 */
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
  // Exactly one entry shows two things: the inner capture passed none of its three messages on,
  // and its destructor put this one back.
  ASSERT_EQ(outer.Entries().size(), 1u);
  EXPECT_EQ(outer.Entries()[0].message, "after");
}

TEST(Log, TaggedMessagesNameTheirReporterInBrackets) {
  LogCapture log;
  Platform::Log::Warning("Resources", "Sound \"hit\" not found");
  Platform::Log::Error("UpgradeManager", "no colour");
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Entries()[0].message, "[Resources] Sound \"hit\" not found");
  EXPECT_EQ(log.Entries()[1].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].message, "[UpgradeManager] no colour");
}
