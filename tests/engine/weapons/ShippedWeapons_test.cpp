// The weapon templates the project ships, equipped by a character and used on an enemy.

#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "engine/EngineComponents.h"
#include "engine/weapons/CharacterHandleWeapon.h"
#include "engine/weapons/MeleeWeapon.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "tools/ToolsComponents.h"
#include "tools/pooling/KVObjectPool.h"

namespace {

using Korvane::Engine::Character;
using Korvane::Engine::CharacterHandleWeapon;
using Platform::Layers;
using WeaponsTest::kEnemyLayer;
using WeaponsTest::kPlayerLayer;
using WeaponsTest::kWallLayer;

// Equips the Blaster and Sword templates from the asset folder through a CharacterHandleWeapon and
// judges them by the hit points left after a set number of frames. The constructor registers the
// platform, tools and engine components before any template is requested. Armed then builds both
// fighters and leaves the opponent in `enemy`, which is null until that call. Each test drives the
// trigger and runs the engine itself, so time passes only where it asks for frames.
class ShippedWeapons : public WeaponsTest::Arena {
 protected:
  ShippedWeapons() {
    Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
    Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
    Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
    Platform::GetAssets(engine).SetRoot(ZV_ASSETS_DIR);
  }

  // A player facing +x armed with the named template, and an enemy `distance` ahead of it.
  CharacterHandleWeapon& Armed(const char* weapon, float distance) {
    Character& hero =
        Fighter("Hero", {0, 0, 0}, kPlayerLayer, Layers::Bit(kEnemyLayer) | Layers::Bit(kWallLayer));
    hero.GetTransform().SetRotation(Platform::Quaternion::LookRotation({1, 0, 0}));
    enemy = &Fighter("Enemy", {distance, 0, 0}, kEnemyLayer, Layers::Bit(kPlayerLayer)).GetSceneObject();
    auto& handler = hero.GetSceneObject().AddComponent<CharacterHandleWeapon>();
    handler.InitialWeapon = Platform::GetAssets(engine).GetTemplate(weapon);
    // InitialWeapon has to be set first: Setup equips from it at once, and the tests read
    // CurrentWeapon without running a frame in between.
    handler.Setup();
    return handler;
  }

  Platform::SceneObject* enemy = nullptr;
};

TEST_F(ShippedWeapons, TheBlastersBulletsReachAnEnemyAhead) {
  CharacterHandleWeapon& handler = Armed("Blaster", 5.0f);
  ASSERT_NE(handler.CurrentWeapon.Get(), nullptr);
  handler.ShootStart();
  engine.RunFrames(3);
  handler.ForceStop();
  engine.RunFrames(30);
  // Fighters start with 100 hit points, so the short burst must cost the enemy exactly 10 in total
  // and the shooter nothing.
  EXPECT_EQ(Health(*enemy), 90);
  EXPECT_EQ(Health(handler.GetSceneObject()), 100);
}

TEST_F(ShippedWeapons, ReplacedBlastersTakeTheirPoolsWithThem) {
  CharacterHandleWeapon& handler = Armed("Blaster", 5.0f);
  auto blaster = Platform::GetAssets(engine).GetTemplate("Blaster");
  // Counting the one from Armed, four blasters are equipped in turn. The frame after each change
  // lets the replaced one be destroyed before the next arrives.
  for (int i = 0; i < 3; ++i) {
    handler.ChangeWeapon(blaster->GetRoot().GetComponent<Korvane::Engine::Weapon>(), "blaster", false);
    engine.RunFrame();
  }
  std::vector<Korvane::Tools::KVObjectPool*> pools;
  engine.FindObjectsOfType(pools, true);
  // A pool left behind by a replaced blaster would raise this count above one.
  EXPECT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0]->PooledGameObjects.size(), 20u);
}

TEST_F(ShippedWeapons, TheSwordCutsAnEnemyWithinReachOncePerSwing) {
  // The fighters' boxes are 1 unit wide, so centres 1.5 apart leave a gap of 0.5 for the blade to
  // cross.
  CharacterHandleWeapon& handler = Armed("Sword", 1.5f);
  ASSERT_NE(dynamic_cast<Korvane::Engine::MeleeWeapon*>(handler.CurrentWeapon.Get()), nullptr);
  handler.ShootStart();
  engine.RunFrames(20);
  handler.ShootStop();
  engine.RunFrames(20);
  // One cut takes 20; a second equal cut during these 40 frames would leave 60.
  EXPECT_EQ(Health(*enemy), 80);
  EXPECT_EQ(Health(handler.GetSceneObject()), 100);
}

TEST_F(ShippedWeapons, AComboChangeKeepsTheSwordItsAreaAndItsSingleHit) {
  CharacterHandleWeapon& handler = Armed("Sword", 1.5f);
  auto* sword = dynamic_cast<Korvane::Engine::MeleeWeapon*>(handler.CurrentWeapon.Get());
  ASSERT_NE(sword, nullptr);
  Platform::SceneObject* area = sword->GetDamageArea();
  // The weapon passed in is the one already held, and the last argument marks a combo change,
  // unlike the blaster replacements above.
  handler.ChangeWeapon(sword, "second", true);
  engine.RunFrame();
  ASSERT_EQ(handler.CurrentWeapon.Get(), sword);  // not destroyed, not copied
  EXPECT_EQ(sword->WeaponID, "second");
  EXPECT_EQ(sword->GetDamageArea(), area);
  handler.ShootStart();
  engine.RunFrames(20);
  handler.ShootStop();
  engine.RunFrames(20);
  EXPECT_EQ(Health(*enemy), 80);  // the area it kept still cuts, once
}

}  // namespace
