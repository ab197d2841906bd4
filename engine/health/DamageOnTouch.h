#pragma once
// DamageOnTouch: hurts what its object touches. On a contact or a trigger entry it decides whether the
// touched object is a target (not ignored, on a target layer), damages the target's Health by
// DamageCaused with InvincibilityDuration, and optionally damages its own Health in return. Each
// stage is reported on its delegates. Repeated contacts are throttled only by the invincibility each
// damaging hit grants the target; with DamageWhileTouching a lasting touch hurts again at that pace.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/health/CharacterLinks.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class BoxShape;
class SphereShape;
}  // namespace Platform

namespace Korvane::Engine {

class Health;

class DamageOnTouch : public Platform::Component {
 public:
  enum class KnockbackStyles : std::int32_t { NoKnockback = 0, SetForce = 1, AddForce = 2 };
  enum class CausedKnockbackDirections : std::int32_t { BasedOnOwnerPosition = 0, BasedOnSpeed = 1 };
  enum class TakenKnockbackDirections : std::int32_t { BasedOnDamagerPosition = 0, BasedOnSpeed = 1 };

  using OnHitDelegate = Platform::Delegate<>;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Layers whose objects are targets (layer n is bit n).
  std::uint32_t TargetLayerMask = 0;
  /// Damage dealt to a target's Health per contact.
  std::int32_t DamageCaused = 10;
  KnockbackStyles DamageCausedKnockbackType = KnockbackStyles::NoKnockback;  // config
  CausedKnockbackDirections DamageCausedKnockbackDirection =
      CausedKnockbackDirections::BasedOnOwnerPosition;              // config
  Platform::Vector3 DamageCausedKnockbackForce{10.0f, 2.0f, 2.0f};  // config
  /// Seconds of invincibility granted to a damaged target (also passed as its flash duration).
  float InvincibilityDuration = 0.5f;
  /// Self-damage on every contact with a target.
  std::int32_t DamageTakenEveryTime = 0;
  /// Extra self-damage when the target had a live Health.
  std::int32_t DamageTakenDamageable = 0;
  /// Extra self-damage when the target had none.
  std::int32_t DamageTakenNonDamageable = 0;
  KnockbackStyles DamageTakenKnockbackType = KnockbackStyles::NoKnockback;  // config
  TakenKnockbackDirections DamageTakenKnockbackDirection =
      TakenKnockbackDirections::BasedOnDamagerPosition;     // config
  Platform::Vector2 DamageTakenKnockbackForce{0.0f, 0.0f};  // config
  /// Seconds of invincibility of the own Health after self-damage.
  float DamageTakenInvincibilityDuration = 0.5f;
  float FreezeFramesOnHitDuration = 0.0f;  // config
  /// Off: only the beginning of a touch hurts. On: a target that stays in touch is hurt again
  /// each time the invincibility this damager gave it (InvincibilityDuration) runs out.
  bool DamageWhileTouching = false;
  /// The object that owns this damager (e.g. the character holding a weapon).
  Platform::Ref<Platform::SceneObject> Owner;

  /// Contact with a target on a target layer (before the damage decision).
  OnHitDelegate OnHit;
  /// Any contact that is not ignored.
  OnHitDelegate OnHitAnyThing;
  /// Contact with a target whose Health is alive.
  OnHitDelegate OnHitDamageable;
  /// Contact with a target without an enabled Health.
  OnHitDelegate OnHitNonDamageable;
  /// A contact that brought the target's hit points to 0, after its whole death sequence.
  OnHitDelegate OnKill;

  // ---- Operations ---------------------------------------------------------------------------
  /// Replaces the own controller reference (nothing here reads it).
  virtual void SetKVController(KVControllerLink* newController);
  /// Targets the opponents of the owner's character when it has one; then Owner = ownerObj.
  virtual void SetOwner(Platform::SceneObject& ownerObj);
  /// Never damages this object (duplicates allowed; each needs its own StopIgnoringObject).
  virtual void IgnoreGameObject(Platform::SceneObject& newIgnoredGameObject);
  /// Never damages objects on this layer (0..30; layer 31 is never ignored).
  virtual void IgnoreLayers(std::int32_t layer);
  /// Removes the first occurrence of the object from the ignore list.
  virtual void StopIgnoringObject(Platform::SceneObject& ignoredGameObject);
  virtual void ClearIgnoreList();
  /// Tracks the damage direction: the displacement over the last stretch of more than 0.1 units.
  virtual void ComputeVelocity();
  /// The contact decision for a touched object; contact hooks call it, other components may too.
  virtual void Colliding(Platform::SceneObject& collider);
  virtual void OnCollideWithDamageable(Health& health);
  virtual void OnCollideWithNonDamageable();
  /// Damages the own Health (if any) with direction (0, 1).
  virtual void SelfDamage(std::int32_t damage);
  /// Outlines the own box and sphere shapes through KVDebug (editor aid; no effect on play).
  virtual void DrawGizmos();

  /// The direction passed with the next damage, (0, 0) until the object has moved.
  Platform::Vector2 GetDamageDirection() const { return _damageDirection; }
  const std::vector<Platform::Ref<Platform::SceneObject>>& GetIgnoreList() const {
    return _ignoredGameObjects;
  }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnTriggerEnter(Platform::CollisionShape& collider) override;
  void OnTriggerStay(Platform::CollisionShape& collider) override;
  void OnContactStay(const Platform::Collision& collision) override;
  void OnContactBegin(const Platform::Collision& collision) override;

 private:
  std::vector<Platform::Ref<Platform::SceneObject>> _ignoredGameObjects;
  std::uint32_t _ignoredLayerMask = 0;
  Platform::Ref<Health> _health;
  LinkedComponent<KVControllerLink> _controller;
  Platform::Vector2 _damageDirection;
  Platform::Vector2 _lastDamagePosition;
  Platform::Ref<Health> _colliderHealth;
  Platform::Ref<Platform::BoxShape> _boxCollider;
  Platform::Ref<Platform::SphereShape> _sphereCollider;
  Platform::Color _gizmosColor;
  Platform::Vector3 _gizmoSize;
};

std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::KnockbackStyles);
std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::CausedKnockbackDirections);
std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::TakenKnockbackDirections);

}  // namespace Korvane::Engine
