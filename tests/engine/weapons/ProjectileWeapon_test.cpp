// Projectile weapons and their pooled projectiles, through the real physics world: aiming and
// spread, swept flight against thin walls, the shooter's immunity, and clean returns to the pool.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "WeaponsFixture.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Engine::Projectile;
using Korvane::Engine::ProjectileWeapon;
using Platform::Layers;
using Platform::Vector3;
using WeaponsTest::Arena;
using WeaponsTest::kEnemyLayer;
using WeaponsTest::kPlayerLayer;
using WeaponsTest::kWallLayer;

// Fires pooled projectiles by calling WeaponUse directly and follows them through the physics
// world until they go back to the pool, which shows as an inactive object. Direction, position and
// the spawn check can be read straight after the use; hits, damage and returns need frames. The
// pool is read in the order its projectiles are taken, so index 0 is the first shot while nothing
// has returned. Settings made on a bullet template must come before the gun's pool is filled from
// it, and loops that rebuild their scene destroy the old one first.
constexpr float kDegrees = 3.14159265f / 180.0f;

class ProjectileScene : public Arena {};

// Counts the hits its projectiles report.
class NotedGun : public ProjectileWeapon {
 public:
  // The three counts overlap: a wall raises only this one, a target with health raises the next as
  // well, and a killing hit raises all three.
  void WeaponHit() override { ++hits; }
  void WeaponHitDamageable() override { ++damageableHits; }
  void WeaponKill() override { ++kills; }
  int hits = 0;
  int damageableHits = 0;
  int kills = 0;
};

TEST_F(ProjectileScene, EvenSpreadFansProjectilesFromMinusToPlusSpread) {
  struct Case {
    int perShot;
    std::vector<float> yaws;
  };
  for (const Case& c :
       {Case{3, {-20.0f, 0.0f, 20.0f}}, Case{1, {0.0f}}, Case{5, {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}}}) {
    SCOPED_TRACE(c.perShot);
    // Eight is more than the largest fan of five, so there is an unused projectile to check after
    // the last one fired.
    ProjectileWeapon& gun = Gun(Bullet(200.0f, 0), {0, 0, 0}, 8);
    gun.GetTransform().SetRotation(Platform::Quaternion::Identity());  // forward is +z
    gun.ProjectilesPerShot = c.perShot;
    // The fan runs from -20 to +20 degrees in equal steps of 40 / (count - 1): 20 degrees for
    // three projectiles and 10 for five. A single projectile has no step and goes straight ahead.
    gun.Spread = {0.0f, 20.0f, 0.0f};
    gun.WeaponUse();
    const auto pool = Pool(gun);
    for (std::size_t i = 0; i < c.yaws.size(); ++i) {
      ASSERT_TRUE(pool[i]->GetSceneObject().IsActiveSelf());
      const Vector3 d = pool[i]->Direction;
      // Yaw is measured from +z, so 20 degrees gives x = sin 20 = 0.342 and z = cos 20 = 0.940.
      EXPECT_NEAR(d.x, std::sin(c.yaws[i] * kDegrees), 1e-4f) << i;
      EXPECT_NEAR(d.z, std::cos(c.yaws[i] * kDegrees), 1e-4f) << i;
      EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    }
    // The projectile after the last expected one is still in the pool, so no more than the asked
    // number left.
    EXPECT_FALSE(pool[c.yaws.size()]->GetSceneObject().IsActiveSelf());
    gun.ObjectPooler->DestroyObjectPool();
  }
}

TEST_F(ProjectileScene, RandomSpreadStaysWithinTheSpreadOnEachAxis) {
  ProjectileWeapon& gun = Gun(Bullet(200.0f, 0), {0, 0, 0}, 64);
  gun.GetTransform().SetRotation(Platform::Quaternion::Identity());
  gun.RandomSpread = true;
  gun.Spread = {0.0f, 30.0f, 0.0f};
  float widest = 0.0f;
  // No frame runs between the shots, so none returns; the pool of 64 is large enough for all 40.
  for (int shot = 0; shot < 40; ++shot) {
    gun.WeaponUse();
    const Vector3 spread = gun.GetLastSpread();
    EXPECT_LE(std::fabs(spread.y), 30.0f);
    EXPECT_EQ(spread.x, 0.0f);
    // Keeps the largest angle drawn. If draws are even over -30 to 30, the chance that all 40 stay
    // within 10 degrees is (1/3) to the power 40, so the check after the loop does not fail by
    // luck.
    widest = std::max(widest, std::fabs(spread.y));
  }
  EXPECT_GT(widest, 10.0f);  // random, not all straight ahead
}

TEST_F(ProjectileScene, WithoutASpawnPointProjectilesLeaveFromTheWeaponPlusItsOffset) {
  ProjectileWeapon& gun = Gun(Bullet(200.0f, 0), {2, 3, 0});
  // Turned into the weapon's orientation the offset becomes (1, 0, 0), so the shot leaves from (2,
  // 3, 0) + (1, 0, 0) = (3, 3, 0).
  gun.ProjectileSpawnOffset = {0.0f, 0.0f, 1.0f};  // one unit ahead, in the weapon's orientation (+x)
  gun.WeaponUse();
  EXPECT_NEAR(Vector3::Distance(gun.SpawnPosition, {3, 3, 0}), 0.0f, 1e-5f);
  Projectile& shot = *Pool(gun)[0];
  EXPECT_NEAR(Vector3::Distance(shot.GetTransform().GetPosition(), {3, 3, 0}), 0.0f, 1e-5f);
  EXPECT_NEAR(shot.Direction.x, 1.0f, 1e-5f);  // along the weapon's forward

  Platform::SceneObject& muzzle = engine.CreateSceneObject("Muzzle");
  muzzle.GetTransform().SetPosition({0, 10, 0});
  // The spawn point supplies the position and the direction, but the offset is still turned by the
  // weapon: (0, 10, 0) plus one unit along +x gives (1, 10, 0), while the shot flies along +z.
  gun.ProjectileSpawnTransform.Reset(&muzzle);  // facing +z
  gun.WeaponUse();
  EXPECT_NEAR(Vector3::Distance(gun.SpawnPosition, {1, 10, 0}), 0.0f, 1e-5f);
  // Index 1, because the first projectile is still in flight and the second use takes the next
  // one.
  EXPECT_NEAR(Pool(gun)[1]->Direction.z, 1.0f, 1e-5f);
}

TEST_F(ProjectileScene, AWeaponWithoutAPoolWarnsAndFiresNothing) {
  Platform::LogCapture log;
  auto& gun = engine.CreateSceneObject("Bare").AddComponent<ProjectileWeapon>();
  gun.Initialization();
  EXPECT_TRUE(
      log.Contains(Platform::LogLevel::Warning,
                   "Bare : no object pooler (simple or multiple) is attached to this Projectile Weapon, it "
                   "won't be able to shoot anything."));
  // A missing pool is not an error at spawn time either: the call returns null and the caller has
  // to expect it.
  EXPECT_EQ(gun.SpawnProjectile({0, 0, 0}, 0, 1, true), nullptr);
}

TEST_F(ProjectileScene, PooledObjectsThatAreNotPoolableAreRefused) {
  std::vector<std::unique_ptr<Platform::SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Rock"));
  // Filling the pool with such objects succeeds; the refusal comes only when the weapon takes one
  // out to fire it.
  ProjectileWeapon& gun = Gun(std::make_shared<Platform::Template>(std::move(objects)), {0, 0, 0});
  // Caught by hand so that the message can be compared, not only the type of the exception.
  try {
    gun.WeaponUse();
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Gun is trying to spawn objects that don't have a PoolableObject component.");
  }
}

TEST_F(ProjectileScene, SpeedIsTenTimesTheDistancePerSecondAndGrowsWithAcceleration) {
  ProjectileWeapon& gun = Gun(Bullet(200.0f, 0), {0, 0, 0}, 2);
  Projectile& slow = *Pool(gun)[0];
  Projectile& faster = *Pool(gun)[1];
  // Set on the pooled projectile itself, not on the template, so only the second shot accelerates.
  // The value survives being taken from the pool.
  faster.Acceleration = 100.0f;
  gun.WeaponUse();
  gun.GetTransform().SetPosition({0, 5, 0});
  gun.WeaponUse();
  engine.RunFrames(50);  // one second of physics steps
  // A speed of 200 is 20 units a second, or 0.4 units in each of the 50 steps.
  EXPECT_NEAR(slow.GetTransform().GetPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(slow.Speed, 200.0f, 1e-4f);
  EXPECT_NEAR(faster.Speed, 300.0f, 1e-2f);
  // The speed climbs from 200 to 300 over the second and averages about 250, which makes about 25
  // units.
  EXPECT_GT(faster.GetTransform().GetPosition().x, 24.0f);  // about 20 + 5 units
}

TEST_F(ProjectileScene, AProjectileStopsAtAOneUnitWallAtAnySpeedAndReturnsToThePool) {
  // 200 moves 0.4 units a step; 5000 moves 10 units a step, ten times the wall's thickness.
  for (float speed : {200.0f, 5000.0f, 20000.0f}) {
    SCOPED_TRACE(speed);
    // One unit thick around x = 6, so its near face is at 5.5. The bullet is 0.2 across, so its
    // centre must stop by 5.4.
    Platform::SceneObject& wall = Box("Wall", {6, 0, 0}, {1, 4, 4}, kWallLayer);
    // Assembled by hand because the hits have to be counted by a NotedGun. The template and size
    // are set before the pool is filled, and the filled pool is in place when the weapon
    // initializes.
    auto& gun = engine.CreateSceneObject("Gun").AddComponent<NotedGun>();
    gun.GetTransform().SetRotation(Platform::Quaternion::LookRotation({1, 0, 0}));
    auto& pooler = gun.GetSceneObject().AddComponent<Korvane::Tools::KVSimpleObjectPooler>();
    pooler.GameObjectToPool = Bullet(speed, Layers::Bit(kWallLayer));
    pooler.PoolSize = 1;
    pooler.FillObjectPool();
    gun.RandomSpread = false;
    gun.Initialization();
    gun.WeaponUse();
    Projectile& shot = *Pool(gun)[0];

    float furthest = 0.0f;
    // The slowest bullet needs about 14 steps to cover 5.4 units at 0.4 a step. The limit ends the
    // loop for one that flies through, and the check on its active state then fails.
    for (int step = 0; step < 200 && shot.GetSceneObject().IsActiveSelf(); ++step) {
      engine.RunFrame();
      furthest = std::max(furthest, shot.GetTransform().GetPosition().x);
    }
    EXPECT_FALSE(shot.GetSceneObject().IsActiveSelf());  // back in the pool
    EXPECT_LE(furthest, 5.5f - 0.1f + 1e-3f);            // never past the wall's near face
    EXPECT_EQ(gun.hits, 1);
    pooler.DestroyObjectPool();
    engine.Destroy(wall);
    engine.Destroy(gun.GetSceneObject());
    // Destroyed objects are freed at the end of a frame, so this clears the old wall and gun
    // before the next speed builds new ones in the same place.
    engine.RunFrame();
  }
}

TEST_F(ProjectileScene, AProjectileDamagesTheFirstTargetOnItsWayAndNothingBehind) {
  // The two boxes span x 3.75 to 4.25 and 4.75 to 5.25. At 10 units a step both lie within the
  // first sweep, so the nearer one has to be picked out of that one step.
  Platform::SceneObject& near = Box("Near", {4, 0, 0}, {0.5f, 2, 2}, kEnemyLayer, 10);
  Platform::SceneObject& far = Box("Far", {5, 0, 0}, {0.5f, 2, 2}, kEnemyLayer, 10);
  ProjectileWeapon& gun = Gun(Bullet(5000.0f, Layers::Bit(kEnemyLayer), 3), {0, 0, 0});
  gun.WeaponUse();
  engine.RunFrames(5);
  EXPECT_EQ(Health(near), 7);
  EXPECT_EQ(Health(far), 10);
}

TEST_F(ProjectileScene, AProjectileBornInsideATargetHitsIt) {
  // A flyer sitting on the muzzle: the shot starts inside it, where no sweep can meet it.
  Platform::SceneObject& flyer = Box("Flyer", {0.3f, 0, 0}, {2, 2, 2}, kEnemyLayer, 10);
  // The flyer spans x -0.7 to 1.3, which contains the muzzle at the origin.
  ProjectileWeapon& gun = Gun(Bullet(200.0f, Layers::Bit(kEnemyLayer), 3), {0, 0, 0});
  gun.WeaponUse();
  engine.RunFrame();
  // One bullet deals 3 of the 10 health, and a single frame is enough for it.
  EXPECT_EQ(Health(flyer), 7);
  EXPECT_FALSE(Pool(gun)[0]->GetSceneObject().IsActiveSelf());
}

TEST_F(ProjectileScene, TheSpawnCheckSendsBackAProjectileBornInsideOrRightBeforeSomething) {
  struct Case {
    const char* where;
    float gunX;
    bool check;
    bool flies;
  };
  // The wall spans x 4 to 8; the gun faces +x. A wall beside the path, 0.15 off the 0.2-unit
  // bullet's axis, is within the check's box (half extents of the bullet's full size), not within
  // the bullet itself.
  for (const Case& c :
       {Case{"deep inside", 6.0f, true, false}, Case{"half a unit before", 3.5f, true, false},
        Case{"well before", 1.0f, true, true}, Case{"inside, unchecked", 6.0f, false, true},
        Case{"beside a wall", 3.5f, true, false}, Case{"a wall's width away", 2.0f, true, true}}) {
    SCOPED_TRACE(c.where);
    // The case's name also picks the wall: only the one with "beside" in it gets the raised wall.
    const bool beside = std::string(c.where).find("beside") != std::string::npos;
    // The raised wall's lower face is at 2.15 - 2 = 0.15. The bullet reaches 0.1 from its axis and
    // the check's box 0.2, so only the box touches it.
    Platform::SceneObject& wall = beside ? Box("Wall", {6, 2.15f, 0}, {4, 4, 4}, kWallLayer)
                                         : Box("Wall", {6, 0, 0}, {4, 4, 4}, kWallLayer);
    // With no target layers of its own the bullet cannot be stopped by hitting the wall, so only
    // the check can send it back.
    auto bullet = Bullet(200.0f, 0);
    auto& settings = *bullet->GetRoot().GetComponent<Projectile>();
    settings.SpawnSecurityCheck = c.check;
    settings.SpawnSecurityCheckLayerMask = Layers::Bit(kWallLayer);
    ProjectileWeapon& gun = Gun(bullet, {c.gunX, 0, 0}, 1);
    gun.WeaponUse();
    // Read before any frame runs: the check is made during the use, and a refused projectile is
    // inactive again when WeaponUse returns.
    EXPECT_EQ(Pool(gun)[0]->GetSceneObject().IsActiveSelf(), c.flies);
    gun.ObjectPooler->DestroyObjectPool();
    engine.Destroy(wall);
    engine.Destroy(gun.GetSceneObject());
    engine.RunFrame();
  }
}

TEST_F(ProjectileScene, TheShooterIsNotHurtByItsOwnProjectileDuringItsImmunity) {
  struct Case {
    bool damageOwner;
    float immunity;
    bool hurt;
  };
  // Half a second of immunity is 25 steps. The bullet reaches the wall's near face at 3.5 in about
  // nine, so it stays harmless to the shooter for the whole flight.
  for (const Case& c : {Case{false, 0.0f, false}, Case{true, 0.5f, false}, Case{true, 0.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.damageOwner << " " << c.immunity);
    // The shooter's own layer is among its targets, and the projectile starts inside it.
    auto& shooter =
        Fighter("Shooter", {0, 0, 0}, kPlayerLayer, Layers::Bit(kPlayerLayer) | Layers::Bit(kWallLayer));
    Platform::SceneObject& wall = Box("Wall", {4, 0, 0}, {1, 4, 4}, kWallLayer);
    // The bullet names no targets itself; it takes the layers of the shooter's opponents, which
    // here include the shooter's own layer and the wall.
    auto bullet = Bullet(200.0f, 0);
    auto& settings = *bullet->GetRoot().GetComponent<Projectile>();
    settings.DamageOwner = c.damageOwner;
    settings.InitialInvulnerabilityDuration = c.immunity;
    ProjectileWeapon& gun = Gun(bullet, {0, 0, 0}, 1, &shooter);
    gun.WeaponUse();
    Projectile& shot = *Pool(gun)[0];
    EXPECT_EQ(shot.GetOwner(), &shooter.GetSceneObject());

    for (int step = 0; step < 100 && shot.GetSceneObject().IsActiveSelf(); ++step) engine.RunFrame();
    EXPECT_EQ(Health(shooter.GetSceneObject()) < 100, c.hurt);
    // When the shooter is hurt the shot has met it at the start, so only the other two cases
    // expect it to have flown on.
    if (!c.hurt) {
      EXPECT_FALSE(shot.GetSceneObject().IsActiveSelf());  // it flew on to the wall
    }
    gun.ObjectPooler->DestroyObjectPool();
    engine.Destroy(shooter.GetSceneObject());
    engine.Destroy(wall);
    engine.Destroy(gun.GetSceneObject());
    engine.RunFrame();
  }
}

TEST_F(ProjectileScene, APooledProjectileComesBackWithNothingOfItsLastFlight) {
  auto& first =
      Fighter("First", {0, 0, 0}, kPlayerLayer, Layers::Bit(kWallLayer) | Layers::Bit(kPlayerLayer));
  Box("Wall", {3, 0, 0}, {1, 4, 4}, kWallLayer);
  auto bullet = Bullet(200.0f, Layers::Bit(kEnemyLayer));
  bullet->GetRoot().GetComponent<Projectile>()->FaceDirection = false;
  // A pool of one, so the next weapon to fire from it must get this same projectile back.
  ProjectileWeapon& gun = Gun(bullet, {0, 0, 0}, 1, &first);
  gun.WeaponUse();
  Projectile& shot = *Pool(gun)[0];
  // Changed after the use, on the flying projectile only. Together with the new speed these are
  // the leftovers that must be gone when it is fired again.
  shot.SetDamage(40);
  shot.Speed = 900.0f;
  auto* damage = shot.GetSceneObject().GetComponent<Korvane::Engine::DamageOnTouch>();
  EXPECT_EQ(damage->TargetLayerMask, first.OpponentLayerMask);  // the shooter's opponents
  for (int step = 0; step < 50 && shot.GetSceneObject().IsActiveSelf(); ++step) engine.RunFrame();
  ASSERT_FALSE(shot.GetSceneObject().IsActiveSelf());

  // Back in the pool it keeps its flight until it is taken again: the hit that returned it was
  // dealt with the flight's damage.
  EXPECT_EQ(damage->DamageCaused, 40);

  // Fired again by an ownerless weapon that does not change its direction: it flies as the
  // template says, at the template's speed, and deals the template's damage.
  shot.DirectionCanBeChangedBySpawner = false;
  auto& target = Fighter("Target", {0, -6, 0}, kEnemyLayer, 0);
  ProjectileWeapon& other = Gun(nullptr, {-3, -6, 0});
  // The second gun is made without bullets and borrows the first gun's pool, so both fire the same
  // projectile.
  other.ObjectPooler.Reset(gun.ObjectPooler.Get());
  other.WeaponUse();
  ASSERT_TRUE(shot.GetSceneObject().IsActiveSelf());
  // Taken again: no weapon of the last flight, owner, ignore list or flight settings left.
  EXPECT_EQ(shot.GetWeapon(), &other);
  EXPECT_EQ(shot.GetOwner(), nullptr);
  EXPECT_TRUE(damage->GetIgnoreList().empty());
  EXPECT_FALSE(damage->Owner);
  EXPECT_EQ(damage->TargetLayerMask, Layers::Bit(kEnemyLayer));
  EXPECT_EQ(damage->DamageCaused, 5);
  // With the spawner barred from changing it, the direction is the template's own, so it can be
  // compared exactly.
  EXPECT_EQ(shot.Direction, Vector3(1, 0, 0));
  EXPECT_EQ(shot.Speed, 200.0f);
  for (int step = 0; step < 50 && shot.GetSceneObject().IsActiveSelf(); ++step) engine.RunFrame();
  // The template's 5 points of damage, not the 40 given to the flight before.
  EXPECT_EQ(Health(target.GetSceneObject()), 95);
}

TEST_F(ProjectileScene, TheDamageGivenToAFlightIsDealtAndItsWeaponHearsOfTheDamageableHitAndTheKill) {
  auto& target = Fighter("Target", {6, 0, 0}, kEnemyLayer, 0, 100);
  auto& gun = engine.CreateSceneObject("Gun").AddComponent<NotedGun>();
  gun.GetTransform().SetRotation(Platform::Quaternion::LookRotation({1, 0, 0}));
  auto& pooler = gun.GetSceneObject().AddComponent<Korvane::Tools::KVSimpleObjectPooler>();
  pooler.GameObjectToPool = Bullet(2000.0f, Layers::Bit(kEnemyLayer));
  pooler.PoolSize = 1;
  pooler.FillObjectPool();
  gun.RandomSpread = false;
  gun.Initialization();
  // With one projectile in the pool this reference stands for the shot of both passes of the loop.
  Projectile& shot = *Pool(gun)[0];
  for (int expected : {50, 0}) {
    SCOPED_TRACE(expected);
    gun.WeaponUse();
    // Has to follow every use: taking the projectile from the pool puts the template's damage
    // back. Two hits of 50 bring the target from 100 to 50 and then to 0.
    shot.SetDamage(50);
    for (int step = 0; step < 50 && shot.GetSceneObject().IsActiveSelf(); ++step) engine.RunFrame();
    ASSERT_FALSE(shot.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Health(target.GetSceneObject()), expected);
  }
  // Both hits count as hits and as damageable hits, and only the second one kills.
  EXPECT_EQ(gun.hits, 2);
  EXPECT_EQ(gun.damageableHits, 2);
  EXPECT_EQ(gun.kills, 1);
}

TEST_F(ProjectileScene, AProjectileDestroyedOnItsOwnLeavesNoHandlerInTheDamageThatOutlivesIt) {
  auto& target = Fighter("Target", {6, 0, 0}, kEnemyLayer, 0, 100);
  ProjectileWeapon& gun = Gun(Bullet(200.0f, Layers::Bit(kEnemyLayer)), {0, 0, 0}, 2);
  gun.WeaponUse();
  for (Projectile* projectile : Pool(gun)) {  // one in flight, one in the pool
    auto* damage = projectile->GetSceneObject().GetComponent<Korvane::Engine::DamageOnTouch>();
    // Destroys the Projectile component alone. The object and its damage component remain, and the
    // four events must no longer hold the handlers the projectile had added.
    engine.Destroy(*projectile);
    engine.RunFrame();  // freed at the end of the frame
    EXPECT_TRUE(damage->OnHit.IsEmpty());
    EXPECT_TRUE(damage->OnHitDamageable.IsEmpty());
    EXPECT_TRUE(damage->OnHitNonDamageable.IsEmpty());
    EXPECT_TRUE(damage->OnKill.IsEmpty());
    // The second projectile is still inactive in the pool, so it is switched on before its damage
    // component is made to collide by a direct call.
    damage->GetSceneObject().SetActive(true);
    damage->Colliding(target.GetSceneObject());  // reaches no freed handler
  }
  // The damage component still works without its projectile: the direct collisions above did take
  // health from the target.
  EXPECT_LT(Health(target.GetSceneObject()), 100);
}

}  // namespace
