/*
 * Raises the upgrade and merge-check events while an EventRecorder listens, then reads the caught
 * copies back field by field.
 */
#include <gtest/gtest.h>

#include "game/events/CheckMergeEvent.h"
#include "game/events/UpgradeEvent.h"
#include "support/EventRecorder.h"

namespace {

TEST(GameEventRecords, UpgradeEventCarriesOnlyItsTypeAndZeroIncrements) {
  // Declared ahead of the triggers, so both are caught, in the order they were raised.
  TestSupport::EventRecorder<UpgradeEvent> upgrades;
  UpgradeEvent::Trigger(UpgradeType::Merge);
  UpgradeEvent::Trigger(UpgradeType::Speed);
  ASSERT_EQ(upgrades.events.size(), 2u);
  EXPECT_EQ(upgrades.events[0].UpgradeType, UpgradeType::Merge);
  EXPECT_EQ(upgrades.events[1].UpgradeType, UpgradeType::Speed);
  for (const UpgradeEvent& event : upgrades.events) {
    EXPECT_EQ(event.speedValueIncrement, 0);
    EXPECT_EQ(event.nextBallValue, 0);
  }
  // Built directly, with no Trigger and no listener, so the zero comes from the event itself.
  EXPECT_EQ(UpgradeEvent(UpgradeType::AddBall).nextBallValue, 0);
}

TEST(GameEventRecords, CheckMergeEventCarriesTheFlag) {
  TestSupport::EventRecorder<CheckMergeEvent> checks;
  CheckMergeEvent::Trigger(true);
  ASSERT_EQ(checks.events.size(), 1u);
  EXPECT_TRUE(checks.events[0].CanWeMerge);
}

}  // namespace
