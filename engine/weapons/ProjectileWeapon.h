#pragma once
// ProjectileWeapon: a weapon whose use takes ProjectilesPerShot projectiles from the
// KVSimpleObjectPooler on its own object, places them at the spawn point, aims them along the spawn
// point's forward direction turned by a spread, and lets them fly (Projectile).
//
// The spread of each projectile is a rotation by Euler angles (degrees): random within -Spread..
// +Spread per axis with RandomSpread, otherwise fanned out evenly from -Spread to +Spread (a single
// projectile flies straight). Without ProjectileSpawnTransform the weapon's own object is the spawn
// point and the aiming reference. Once the pool is filled a shot allocates nothing.
//
// Hooks: OnDestroy destroys the weapon's own waiting pool (not a shared one), so replacing weapons
// does not leave their pools behind.

#include <cstdint>
#include <string>

#include "engine/weapons/Weapon.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvane::Tools {
class KVSimpleObjectPooler;
}  // namespace Korvane::Tools

namespace Korvane::Engine {

class ProjectileWeapon : public Weapon {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Spawn point and aiming reference; the weapon itself when not set.
  Platform::Ref<Platform::SceneObject> ProjectileSpawnTransform;
  /// Offset of the spawn position, in the weapon's orientation.
  Platform::Vector3 ProjectileSpawnOffset;
  std::int32_t ProjectilesPerShot = 1;
  /// Euler-angle spread per axis, degrees.
  Platform::Vector3 Spread;
  /// Turns the weapon by each projectile's spread.
  bool RotateWeaponOnSpread = false;
  /// Random instead of evenly spaced spread.
  bool RandomSpread = true;

  /// Computed before each use: the spawn point's position plus the offset.
  Platform::Vector3 SpawnPosition;
  /// The pooler projectiles come from, found on the weapon's object at initialization.
  Platform::Ref<Tools::KVSimpleObjectPooler> ObjectPooler;

  // ---- Operations ---------------------------------------------------------------------------
  /// The weapon's initialization, then (until found once) the pooler; a missing one is logged.
  void Initialization() override;
  /// One projectile: taken from the pool, placed, given weapon and owner, activated, aimed.
  /// Returns its object, or nullptr when the pool has none free. Throws std::runtime_error when the
  /// pooled object is not a KVPoolableObject.
  virtual Platform::SceneObject* SpawnProjectile(Platform::Vector3 spawnPosition,
                                                 std::int32_t projectileIndex, std::int32_t totalProjectiles,
                                                 bool triggerObjectActivation);
  /// SpawnPosition from the spawn point and the offset.
  virtual void DetermineSpawnPosition();
  /// Fires ProjectilesPerShot projectiles.
  void WeaponUse() override;

  /// The spread (degrees) of the last projectile fired.
  Platform::Vector3 GetLastSpread() const { return _randomSpreadDirection; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnDestroy() override;

  Platform::Vector3 _randomSpreadDirection;
  Platform::Vector3 _spawnPositionCenter;
  bool _poolInitialized = false;

 private:
  // The spawn point's transform: ProjectileSpawnTransform when set, else the weapon's.
  Platform::Transform& SpawnTransform() const;
  // Reused for the per-shot log line, so a shot allocates nothing once it has grown.
  std::string _checkLine;
};

}  // namespace Korvane::Engine
