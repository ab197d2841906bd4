// The weapon's use cycle, frame by frame: trigger modes, delays, reloads and interruptions.

#include "engine/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/state/KVStateChangeEvent.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Engine::Weapon;
using States = Weapon::WeaponStates;
using StateEvent = Korvane::Tools::KVStateChangeEvent<States>;

// A frame of 1/32 s is exact in binary, so countdowns never land on a rounding boundary:
// 0.1 s between uses runs out on the fourth countdown pass.
constexpr float kFrame = 1.0f / 32.0f;

// Records the frame of every use.
class CountingWeapon : public Weapon {
 public:
  void WeaponUse() override { uses.push_back(Platform::Time::FrameCount()); }
  std::vector<std::int64_t> uses;
};

class WeaponCycle : public ::testing::Test {
 protected:
  WeaponCycle() {
    engine.SetFrameTime(kFrame);
    weapon.Initialization();
  }

  std::vector<States> StatesEntered() const {
    std::vector<States> states;
    for (const StateEvent& e : events.events) states.push_back(e.NewState);
    return states;
  }

  Platform::Engine engine;
  CountingWeapon& weapon = engine.CreateSceneObject("gun").AddComponent<CountingWeapon>();
  TestSupport::EventRecorder<StateEvent> events;
};

TEST_F(WeaponCycle, NothingHappensBeforeTheFirstInitialization) {
  CountingWeapon& fresh = engine.CreateSceneObject("fresh").AddComponent<CountingWeapon>();
  fresh.WeaponInputStart();
  fresh.ShootRequest();
  fresh.InitiateReloadWeapon();
  engine.RunFrames(10);
  EXPECT_TRUE(fresh.uses.empty());
  EXPECT_EQ(fresh.CurrentState(), States::WeaponIdle);
}

TEST_F(WeaponCycle, AnAutomaticTriggerHeldHalfASecondFiresOnTheTimeline) {
  weapon.TriggerMode = Weapon::TriggerModes::Auto;
  weapon.TimeBetweenUses = 0.1f;
  weapon.WeaponInputStart();
  engine.RunFrames(16);  // 0.5 s
  // Frame 1 asks for the first use, frame 2 performs it; each countdown of 0.1 s then takes four
  // passes and the next use comes on the pass after the one that ran out.
  EXPECT_EQ(weapon.uses, (std::vector<std::int64_t>{2, 7, 12}));
  EXPECT_EQ(weapon.CurrentState(), States::WeaponUse);  // requested on frame 16

  weapon.WeaponInputStop();
  engine.RunFrames(10);
  EXPECT_EQ(weapon.uses.size(), 3u);  // released before the requested use was performed
  EXPECT_EQ(weapon.CurrentState(), States::WeaponIdle);
}

TEST_F(WeaponCycle, ASemiAutomaticTriggerUsesOnceThenStopsByItself) {
  weapon.TriggerMode = Weapon::TriggerModes::SemiAuto;
  weapon.TimeBetweenUses = 0.1f;
  weapon.WeaponInputStart();
  engine.RunFrames(16);
  EXPECT_EQ(weapon.uses, (std::vector<std::int64_t>{2}));
  EXPECT_EQ(StatesEntered(),
            (std::vector<States>{States::WeaponStart, States::WeaponUse, States::WeaponDelayBetweenUses,
                                 States::WeaponStop, States::WeaponIdle}));
  // Events carry the weapon's object and the state left.
  EXPECT_EQ(events.events.back().Target.Get(), &weapon.GetSceneObject());
  EXPECT_EQ(events.events.back().PreviousState, States::WeaponStop);
}

TEST_F(WeaponCycle, TheDelayBeforeUseHoldsTheFirstUseBack) {
  weapon.DelayBeforeUse = 0.1f;
  weapon.WeaponInputStart();
  engine.RunFrames(4);
  EXPECT_EQ(weapon.CurrentState(), States::WeaponDelayBeforeUse);
  engine.RunFrames(2);
  EXPECT_EQ(weapon.uses, (std::vector<std::int64_t>{6}));
}

TEST_F(WeaponCycle, AReloadRefusesTheTriggerAndEndsIdle) {
  weapon.ReloadTime = 1.0f;
  weapon.InitiateReloadWeapon();
  EXPECT_TRUE(weapon.IsReloading());
  engine.RunFrames(2);
  weapon.WeaponInputStart();
  weapon.ShootRequest();
  weapon.WeaponInputStop();
  EXPECT_EQ(weapon.CurrentState(), States::WeaponReload);

  engine.RunFrames(40);  // 1.25 s
  EXPECT_FALSE(weapon.IsReloading());
  EXPECT_EQ(weapon.CurrentState(), States::WeaponIdle);
  EXPECT_TRUE(weapon.uses.empty());
  EXPECT_EQ(StatesEntered(), (std::vector<States>{States::WeaponReloadStart, States::WeaponReload,
                                                  States::WeaponReloadStop, States::WeaponIdle}));
  // A reload of 1 s takes one pass to start and 32 countdown passes of 1/32 s, not fewer.
  weapon.InitiateReloadWeapon();
  engine.RunFrames(32);
  EXPECT_EQ(weapon.CurrentState(), States::WeaponReload);
  engine.RunFrame();
  EXPECT_EQ(weapon.CurrentState(), States::WeaponReloadStop);
}

TEST_F(WeaponCycle, InterruptStopsOnlyAnInterruptableWeapon) {
  weapon.WeaponInputStart();
  engine.RunFrames(3);
  weapon.Interrupt();
  EXPECT_NE(weapon.CurrentState(), States::WeaponInterrupted);

  weapon.Interruptable = true;
  weapon.Interrupt();
  events.events.clear();
  engine.RunFrames(10);
  EXPECT_EQ(StatesEntered(), (std::vector<States>{States::WeaponStop, States::WeaponIdle}));
  EXPECT_EQ(weapon.uses.size(), 1u);
}

TEST_F(WeaponCycle, AnInterruptedReloadLeavesTheWeaponUsable) {
  weapon.Interruptable = true;
  weapon.InitiateReloadWeapon();
  engine.RunFrames(3);
  weapon.Interrupt();
  engine.RunFrames(2);
  ASSERT_EQ(weapon.CurrentState(), States::WeaponIdle);

  weapon.WeaponInputStart();
  engine.RunFrames(2);
  EXPECT_EQ(weapon.uses.size(), 1u);
  weapon.InitiateReloadWeapon();
  EXPECT_EQ(weapon.CurrentState(), States::WeaponReloadStart);
}

}  // namespace
