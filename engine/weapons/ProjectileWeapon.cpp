/*
 * Turns each use of the weapon into pooled objects in flight. WeaponUse computes one spawn
 * position and calls SpawnProjectile for each shot index, which takes an object from the pooler,
 * places it, activates it and then aims it. Initialization has to find the pooler first: without
 * one SpawnProjectile returns nullptr and the use fires nothing. The position and the last spread
 * are kept in members, so they describe the latest shot until the next one overwrites them.
 */
#include "engine/weapons/ProjectileWeapon.h"

#include <stdexcept>

#include "engine/characters/Character.h"
#include "engine/weapons/Projectile.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "tools/helpers/KVMaths.h"
#include "tools/pooling/KVPoolableObject.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

namespace Korvane::Engine {

using Platform::Vector3;

void ProjectileWeapon::Initialization() {
  Weapon::Initialization();
  // The flag is set only once a pooler was found, so a failed lookup is tried again, and logged
  // again, on the next Initialization.
  if (_poolInitialized) return;
  ObjectPooler.Reset(GetSceneObject().GetComponent<Tools::KVSimpleObjectPooler>());
  if (!ObjectPooler) {
    Platform::Log::Warning(
        GetName() +
        " : no object pooler (simple or multiple) is attached to this Projectile Weapon, it "
        "won't be able to shoot anything.");
    return;
  }
  _poolInitialized = true;
}

Platform::Transform& ProjectileWeapon::SpawnTransform() const {
  if (Platform::SceneObject* spawn = ProjectileSpawnTransform.Get()) return spawn->GetTransform();
  return GetTransform();
}

void ProjectileWeapon::DetermineSpawnPosition() {
  // The position comes from the spawn point, but the offset is turned by the weapon's own
  // rotation, even when a separate spawn point is set.
  _spawnPositionCenter = SpawnTransform().GetPosition();
  SpawnPosition = _spawnPositionCenter + GetTransform().GetRotation() * ProjectileSpawnOffset;
}

void ProjectileWeapon::WeaponUse() {
  DetermineSpawnPosition();
  // SpawnPosition is computed once before the loop, so all projectiles of a shot start from the
  // same point. A count of zero or less fires nothing.
  for (std::int32_t i = 0; i < ProjectilesPerShot; ++i)
    SpawnProjectile(SpawnPosition, i, ProjectilesPerShot, true);
}

Platform::SceneObject* ProjectileWeapon::SpawnProjectile(Vector3 spawnPosition, std::int32_t projectileIndex,
                                                         std::int32_t totalProjectiles,
                                                         bool triggerObjectActivation) {
  Platform::SceneObject* next = ObjectPooler ? ObjectPooler->GetPooledGameObject() : nullptr;
  if (next == nullptr) return nullptr;

  auto* poolable = next->GetComponent<Tools::KVPoolableObject>();
  if (poolable == nullptr) {
    throw std::runtime_error(GetName() +
                             " is trying to spawn objects that don't have a PoolableObject component.");
  }

  next->GetTransform().SetPosition(spawnPosition);
  // A pooled object without a Projectile is still placed and activated; it just gets no weapon,
  // owner or direction.
  auto* projectile = next->GetComponent<Projectile>();
  if (projectile != nullptr) {
    // Faced before it is activated (SetDirection below gives it the same rotation), so its spawn
    // check looks the way it will fly, not the way its last flight went.
    if (projectile->FaceDirection) next->GetTransform().SetRotation(GetTransform().GetRotation());
    // Weapon and owner go in before SetActive, because activation starts the shooter's immunity,
    // which needs the weapon.
    projectile->SetWeapon(this);
    if (Character* owner = Owner.Get()) projectile->SetOwner(&owner->GetSceneObject());
  }

  next->SetActive(true);
  _checkLine.assign("CHECK : ");
  _checkLine.append(next->GetName());
  _checkLine.append(" (");
  _checkLine.append(projectile != nullptr ? "Projectile" : "PoolableObject");
  _checkLine.append(")");
  Platform::Log::Information(_checkLine);

  if (projectile != nullptr) {
    if (RandomSpread) {
      _randomSpreadDirection = {Platform::Random::Range(-Spread.x, Spread.x),
                                Platform::Random::Range(-Spread.y, Spread.y),
                                Platform::Random::Range(-Spread.z, Spread.z)};
    } else if (totalProjectiles < 2) {
      // A single projectile is handled apart, since the fan below would divide the range from 0 to
      // 0.
      _randomSpreadDirection = Vector3::Zero();
    } else {
      // Index 0 gets -Spread and the last index +Spread. With three projectiles and Spread.y = 10
      // the angles around y are -10, 0 and 10 degrees.
      const auto last = static_cast<float>(totalProjectiles - 1);
      const auto index = static_cast<float>(projectileIndex);
      _randomSpreadDirection = {Tools::KVMaths::Remap(index, 0.0f, last, -Spread.x, Spread.x),
                                Tools::KVMaths::Remap(index, 0.0f, last, -Spread.y, Spread.y),
                                Tools::KVMaths::Remap(index, 0.0f, last, -Spread.z, Spread.z)};
    }
    const Platform::Quaternion spread = Platform::Quaternion::Euler(_randomSpreadDirection);
    // The spread turns only the flight direction; the rotation handed over is the weapon's,
    // without the spread.
    projectile->SetDirection(spread * SpawnTransform().Forward(), GetTransform().GetRotation());
    if (RotateWeaponOnSpread) GetTransform().SetRotation(GetTransform().GetRotation() * spread);
  }

  if (triggerObjectActivation) poolable->TriggerOnSpawnComplete();
  return next;
}

void ProjectileWeapon::OnDestroy() {
  Weapon::OnDestroy();
  Tools::KVSimpleObjectPooler* pooler = ObjectPooler.Get();
  // A mutualized pool is left alone because other weapons may still draw from it.
  if (pooler != nullptr && !pooler->MutualizeWaitingPools) pooler->DestroyObjectPool();
}

void ProjectileWeapon::Describe(Platform::FieldVisitor& visitor) {
  Weapon::Describe(visitor);
  visitor.Field(
      "ProjectileSpawnTransform", ProjectileSpawnTransform,
      {.description = "spawn point and aiming reference of the projectiles (the weapon when empty)"});
  visitor.Field("ProjectileSpawnOffset", ProjectileSpawnOffset,
                {.description = "spawn offset in the weapon's orientation", .unit = "units"});
  visitor.Field("ProjectilesPerShot", ProjectilesPerShot,
                {.description = "projectiles fired by each use", .min = 0});
  visitor.Field("Spread", Spread,
                {.description = "spread of the projectiles per axis, as Euler angles", .unit = "degrees"});
  visitor.Field("RotateWeaponOnSpread", RotateWeaponOnSpread,
                {.description = "turn the weapon by each projectile's spread"});
  visitor.Field("RandomSpread", RandomSpread, {.description = "random spread instead of an even fan"});
}

}  // namespace Korvane::Engine
