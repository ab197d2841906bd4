#pragma once
// MeleeWeapon: a weapon whose use switches on, InitialDelay seconds after the use and for
// ActiveDuration seconds, a trigger volume carrying a DamageOnTouch: whatever on the owner's
// opponent layers enters it is damaged (once per entry; the owner never). A use during an attack is
// ignored. The area is built at initialization when ShouldCreateDamageArea is set (a child object
// "<weapon name>DamageArea" with a box or sphere trigger, a kinematic body and the damage);
// otherwise the collider and DamageOnTouch on the weapon's own object serve.
//
// Each activation passes at most one notification of each kind (hit, hit damageable, hit
// non-damageable, kill) on to the weapon, and a miss when nothing was hit during its first frame.
//
// Hooks: OnEnable subscribes to the damage's reports (once initialized), OnDisable unsubscribes,
// stops the attack under way and switches the area off: a disabled weapon hurts nobody.

#include <cstdint>
#include <span>

#include "engine/health/DamageOnTouch.h"
#include "engine/weapons/Weapon.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"

namespace Platform {
class BoxShape;
class CollisionShape;
class SphereShape;
}  // namespace Platform

namespace Korvane::Engine {

class MeleeWeapon : public Weapon {
 public:
  enum class MeleeDamageAreaShapes : std::int32_t { Box = 0, Sphere = 1 };

  // ---- Editor fields ------------------------------------------------------------------------
  /// Build the damage area at initialization.
  bool ShouldCreateDamageArea = false;
  MeleeDamageAreaShapes DamageAreaShape = MeleeDamageAreaShapes::Box;
  /// Box size; for a sphere, x is the diameter.
  Platform::Vector3 AreaSize{1.0f, 1.0f, 1.0f};
  /// Box centre, or the sphere's offset in the weapon's orientation.
  Platform::Vector3 AreaOffset{1.0f, 0.0f, 1.0f};
  /// Seconds from the use to the activation of the area.
  float InitialDelay = 0.0f;
  /// Seconds the area stays active.
  float ActiveDuration = 1.0f;
  /// Layers the area damages; the owner's OpponentLayerMask once the weapon has an owner.
  std::uint32_t TargetLayerMask = 0;
  std::int32_t DamageCaused = 10;
  DamageOnTouch::KnockbackStyles Knockback = DamageOnTouch::KnockbackStyles::NoKnockback;
  Platform::Vector2 KnockbackForce{10.0f, 2.0f};
  /// Invincibility the area's damage grants its target, seconds.
  float InvincibilityDuration = 0.5f;

  // ---- Operations ---------------------------------------------------------------------------
  /// The weapon's initialization, the damage area (built or found), its reports, its targets, and
  /// the owner ignored by it.
  void Initialization() override;
  /// Builds the damage area object (see the header comment).
  virtual void CreateDamageArea();
  /// The attack of one use: delay, area on, miss check after one frame, active time, area off.
  virtual Platform::Routine MeleeWeaponAttack();
  /// Clears the activation's notifications and switches the area's collider on.
  virtual void EnableDamageArea();
  /// A miss when nothing was hit since the area came on.
  virtual void HandleMiss();
  /// Switches the area's collider off.
  virtual void DisableDamageArea();
  /// Outlines the area in red (editor aid, only while the game is not running).
  virtual void DrawGizmos();
  /// The first report of each kind in an activation goes on to the weapon.
  virtual void OnHit();
  virtual void OnHitDamageable();
  virtual void OnHitNonDamageable();
  virtual void OnKill();
  /// Subscribes the four reports above to the damage component (once).
  virtual void RegisterEvents();
  /// Targets the owner's opponent layers and makes the owner's object the damage's owner.
  void SetEnemyLayers();
  /// Starts MeleeWeaponAttack.
  void WeaponUse() override;

  /// The damage area's object, collider and damage component (empty before initialization).
  Platform::SceneObject* GetDamageArea() const { return _damageArea.Get(); }
  Platform::CollisionShape* GetDamageAreaCollider() const { return _damageAreaCollider.Get(); }
  DamageOnTouch* GetDamageOnTouch() const { return _damageOnTouch.Get(); }
  bool IsAttackInProgress() const { return _attackInProgress; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  Platform::Ref<Platform::CollisionShape> _damageAreaCollider;
  bool _attackInProgress = false;
  // The running attack, stopped when the weapon is disabled.
  Platform::RoutineHandle _attackRoutine;
  Platform::Ref<Platform::SphereShape> _sphereCollider;
  Platform::Ref<Platform::BoxShape> _boxCollider;
  Platform::Ref<DamageOnTouch> _damageOnTouch;
  Platform::Ref<Platform::SceneObject> _damageArea;
  Platform::Color _gizmosColor{1.0f, 0.0f, 0.0f, 1.0f};
  Platform::Vector3 _gizmoSize;
  Platform::Vector3 _gizmoOffset;
  bool _hitEventSent = false;
  bool _hitDamageableEventSent = false;
  bool _hitNonDamageableEventSent = false;
  bool _killEventSent = false;

 private:
  void UnregisterEvents();
  // The damage component the four reports are subscribed to, if any.
  Platform::Ref<DamageOnTouch> _subscribedTo;
};

std::span<const Platform::EnumEntry> EnumEntries(MeleeWeapon::MeleeDamageAreaShapes);

}  // namespace Korvane::Engine
