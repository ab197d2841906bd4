/*
 * Runs a melee swing as a timed routine that switches a trigger collider on and off, while a
 * DamageOnTouch on the same object does the hurting. Initialization must come first: it builds or
 * finds the collider and damage component, subscribes to the reports and copies the owner's
 * targets over. After that each use starts the routine, and contacts come back through the report
 * handlers, which pass them to the base weapon. Four sent flags, cleared at each activation, link
 * those handlers to the miss check, and disabling the weapon ends the swing and drops the
 * subscriptions.
 */
#include "engine/weapons/MeleeWeapon.h"

#include <algorithm>
#include <array>

#include "engine/characters/Character.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/helpers/KVDebug.h"

namespace Korvane::Engine {

using Platform::Vector3;

void MeleeWeapon::Initialization() {
  Weapon::Initialization();
  // Built or found once: a later initialization (a combo change) keeps the area it has.
  if (!_damageArea) {
    if (ShouldCreateDamageArea) {
      CreateDamageArea();
      DisableDamageArea();
    } else {
      _damageArea.Reset(&GetSceneObject());
      _damageAreaCollider.Reset(GetSceneObject().GetComponent<Platform::CollisionShape>());
      _damageOnTouch.Reset(GetSceneObject().GetComponent<DamageOnTouch>());
    }
  }
  // Must follow the block above, which sets the damage component that this call and the two steps
  // after it work on.
  RegisterEvents();
  SetEnemyLayers();
  if (Character* owner = Owner.Get(); owner != nullptr && _damageOnTouch) {
    Platform::SceneObject& ownerObject = owner->GetSceneObject();
    const auto& ignored = _damageOnTouch->GetIgnoreList();
    // Initialization can run again with the same area, so the owner is looked up first to keep it
    // from being listed twice.
    const bool already =
        std::any_of(ignored.begin(), ignored.end(),
                    [&](const Platform::Ref<Platform::SceneObject>& r) { return r.Get() == &ownerObject; });
    if (!already) _damageOnTouch->IgnoreGameObject(ownerObject);
  }
}

// Without an owner the mask set in the editor stays in force. With one, the owner's mask replaces
// it both here and in the damage component.
void MeleeWeapon::SetEnemyLayers() {
  Character* owner = Owner.Get();
  if (owner == nullptr) return;
  TargetLayerMask = owner->OpponentLayerMask;
  if (!_damageOnTouch) return;
  // The area was built with the editor's mask, before the owner was known: it must target the
  // owner's opponents too, or a created area would hurt nobody.
  _damageOnTouch->TargetLayerMask = TargetLayerMask;
  _damageOnTouch->Owner.Reset(&owner->GetSceneObject());
}

void MeleeWeapon::CreateDamageArea() {
  Platform::Transform& weapon = GetTransform();
  Platform::SceneObject& area = GetSceneObject().GetEngine().CreateSceneObject(GetName() + "DamageArea");
  area.SetLayer(GetSceneObject().GetLayer());
  area.GetTransform().SetPositionAndRotation(weapon.GetPosition(), weapon.GetRotation());
  area.GetTransform().SetParent(&weapon, true);

  if (DamageAreaShape == MeleeDamageAreaShapes::Box) {
    auto& box = area.AddComponent<Platform::BoxShape>();
    // The box keeps its object at the weapon's position and carries the offset in the collider's
    // centre, while the sphere below moves the object itself.
    box.SetCenter(AreaOffset);
    box.SetSize(AreaSize);
    _boxCollider.Reset(&box);
    _damageAreaCollider.Reset(&box);
  } else {
    auto& sphere = area.AddComponent<Platform::SphereShape>();
    // The offset is turned by the weapon's rotation before it is added: an unrotated weapon at (5,
    // 0, 0) with offset (1, 0, 1) puts the sphere at (6, 0, 1).
    area.GetTransform().SetPosition(weapon.GetPosition() + weapon.GetRotation() * AreaOffset);
    // Only x counts for a sphere: an AreaSize.x of 3 gives a radius of 1.5.
    sphere.SetRadius(AreaSize.x * 0.5f);
    _sphereCollider.Reset(&sphere);
    _damageAreaCollider.Reset(&sphere);
  }
  _damageAreaCollider->SetTrigger(true);
  area.AddComponent<Platform::PhysicsBody>().SetKinematic(true);

  auto& damage = area.AddComponent<DamageOnTouch>();
  damage.TargetLayerMask = TargetLayerMask;
  // Damage, knockback and invincibility are copied once, at build time; this class does not copy
  // them again, so changing the weapon's fields later leaves a built area as it was. Only the
  // layer mask is refreshed, by SetEnemyLayers.
  damage.DamageCaused = DamageCaused;
  damage.DamageCausedKnockbackType = Knockback;
  damage.DamageCausedKnockbackForce = {KnockbackForce.x, KnockbackForce.y, 0.0f};
  damage.InvincibilityDuration = InvincibilityDuration;
  _damageOnTouch.Reset(&damage);
  _damageArea.Reset(&area);
}

// Both Initialization and OnEnable come here, so _subscribedTo guards against a second
// subscription, which would call each handler twice per report. If the damage component has
// changed, the old one is unsubscribed first.
void MeleeWeapon::RegisterEvents() {
  DamageOnTouch* damage = _damageOnTouch.Get();
  if (damage == nullptr || _subscribedTo.Get() == damage) return;
  UnregisterEvents();
  damage->OnKill.Add(this, &MeleeWeapon::OnKill);
  damage->OnHit.Add(this, &MeleeWeapon::OnHit);
  damage->OnHitDamageable.Add(this, &MeleeWeapon::OnHitDamageable);
  damage->OnHitNonDamageable.Add(this, &MeleeWeapon::OnHitNonDamageable);
  _subscribedTo.Reset(damage);
}

void MeleeWeapon::UnregisterEvents() {
  DamageOnTouch* damage = _subscribedTo.Get();
  if (damage == nullptr) return;
  damage->OnKill.Remove(this, &MeleeWeapon::OnKill);
  damage->OnHit.Remove(this, &MeleeWeapon::OnHit);
  damage->OnHitDamageable.Remove(this, &MeleeWeapon::OnHitDamageable);
  damage->OnHitNonDamageable.Remove(this, &MeleeWeapon::OnHitNonDamageable);
  // Forgetting the component lets the next RegisterEvents subscribe to it again after a disable.
  _subscribedTo.Reset();
}

void MeleeWeapon::OnEnable() {
  Weapon::OnEnable();
  // Before initialization no damage component is known yet; Initialization subscribes by itself
  // later.
  if (IsInitialized()) RegisterEvents();
}

void MeleeWeapon::OnDisable() {
  Weapon::OnDisable();
  UnregisterEvents();
  // Routines stop with the object, not with the component: a disabled weapon's attack would go
  // on and switch its area on again, and a re-enabled one would run two attacks at once. An
  // attack left marked in progress would refuse every later use.
  StopRoutine(_attackRoutine);
  _attackRoutine = {};
  if (_attackInProgress) {
    DisableDamageArea();
    _attackInProgress = false;
  }
}

void MeleeWeapon::WeaponUse() {
  if (!IsActiveAndEnabled()) return;
  _attackRoutine = StartRoutine(MeleeWeaponAttack());
}

// With InitialDelay 0.2 and ActiveDuration 1, the area comes on about 0.2 s after the use and goes
// off about 1.2 s after it, plus the one frame waited for the miss check. The in-progress flag
// spans the whole sequence, delay included, and a routine started meanwhile ends at once.
Platform::Routine MeleeWeapon::MeleeWeaponAttack() {
  if (_attackInProgress) co_return;
  _attackInProgress = true;
  DisableDamageArea();
  co_await Platform::WaitSeconds{InitialDelay};
  EnableDamageArea();
  // Contacts need a frame to be reported; checking for a miss straight after switching on would
  // find the hit flag still clear every time.
  co_await Platform::NextFrame{};
  // Checked once only, so a target that enters later in the active time still reports a hit after
  // the miss.
  HandleMiss();
  co_await Platform::WaitSeconds{ActiveDuration};
  DisableDamageArea();
  _attackInProgress = false;
}

void MeleeWeapon::EnableDamageArea() {
  // The flags are cleared before the collider comes on, so that the first contact of this
  // activation is not taken for a repeat of the last one.
  _hitEventSent = false;
  _hitDamageableEventSent = false;
  _hitNonDamageableEventSent = false;
  _killEventSent = false;
  if (_damageAreaCollider) _damageAreaCollider->SetEnabled(true);
}

void MeleeWeapon::HandleMiss() {
  if (!_hitEventSent) WeaponMiss();
}

void MeleeWeapon::DisableDamageArea() {
  if (_damageAreaCollider) _damageAreaCollider->SetEnabled(false);
}

// Limits notifications, not damage: if three targets enter during one swing, the damage component
// reports three hits and WeaponHit runs once. The three handlers below work the same way, each
// with its own flag, so a hit does not hold back a kill.
void MeleeWeapon::OnHit() {
  if (_hitEventSent) return;
  WeaponHit();
  _hitEventSent = true;
}

void MeleeWeapon::OnHitDamageable() {
  if (_hitDamageableEventSent) return;
  WeaponHitDamageable();
  _hitDamageableEventSent = true;
}

void MeleeWeapon::OnHitNonDamageable() {
  if (_hitNonDamageableEventSent) return;
  WeaponHitNonDamageable();
  _hitNonDamageableEventSent = true;
}

void MeleeWeapon::OnKill() {
  if (_killEventSent) return;
  WeaponKill();
  _killEventSent = true;
}

void MeleeWeapon::DrawGizmos() {
  _gizmoOffset = AreaOffset;
  const Vector3 center = GetTransform().GetPosition() + _gizmoOffset;
  if (DamageAreaShape == MeleeDamageAreaShapes::Sphere) {
    _gizmoSize = {AreaSize.x, AreaSize.x, AreaSize.x};
    // Halves x just as CreateDamageArea does, so the circle has the radius of the built sphere.
    Tools::KVDebug::DrawGizmoCircle(center, _gizmoSize.x * 0.5f, _gizmosColor);
  } else {
    _gizmoSize = AreaSize;
    Tools::KVDebug::DrawGizmoRectangle({center.x, center.y}, {_gizmoSize.x, _gizmoSize.y}, _gizmosColor);
  }
}

// The shape, size and offset matter when the area is built, whereas InitialDelay and
// ActiveDuration are read afresh by each attack and can change between swings.
void MeleeWeapon::Describe(Platform::FieldVisitor& visitor) {
  Weapon::Describe(visitor);
  visitor.Field("ShouldCreateDamageArea", ShouldCreateDamageArea,
                {.description = "build the damage area from the fields below at start"});
  visitor.Field("DamageAreaShape", DamageAreaShape, {.description = "shape of the damage area"});
  visitor.Field("AreaSize", AreaSize,
                {.description = "box size; for a sphere, x is the diameter", .unit = "units", .min = 0});
  visitor.Field("AreaOffset", AreaOffset,
                {.description = "box centre, or sphere offset in the weapon's orientation", .unit = "units"});
  visitor.Field("InitialDelay", InitialDelay,
                {.description = "time from use to the damage area turning on", .unit = "seconds", .min = 0});
  visitor.Field("ActiveDuration", ActiveDuration,
                {.description = "how long the damage area stays on", .unit = "seconds", .min = 0});
  visitor.Field(
      "TargetLayerMask", TargetLayerMask,
      {.description = "layers it hurts (taken from the owner's OpponentLayerMask)", .layerMask = true});
  visitor.Field("DamageCaused", DamageCaused,
                {.description = "damage per hit", .unit = "hit points", .min = 0});
  visitor.Field("Knockback", Knockback, {.description = "knockback style of the hit"});
  visitor.Field("KnockbackForce", KnockbackForce, {.description = "knockback force of the hit"});
  visitor.Field("InvincibilityDuration", InvincibilityDuration,
                {.description = "invincibility given to the target it hits", .unit = "seconds", .min = 0});
}

std::span<const Platform::EnumEntry> EnumEntries(MeleeWeapon::MeleeDamageAreaShapes) {
  // Names and numbers must stay in step with the enum in the header. The array is static because
  // the returned span only points at it and would dangle if it were an ordinary local.
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"Box", 0}, {"Sphere", 1}}};
  return entries;
}

}  // namespace Korvane::Engine
