/*
 * Deals damage to the objects this one touches and, where configured, takes damage in return. The
 * four contact and trigger callbacks all lead to Colliding, which filters by ignored object,
 * ignored layer and target layer, then picks the damageable or the non-damageable path. Meanwhile
 * OnFrame keeps _damageDirection up to date from the object's movement, and a hit hands that
 * direction to the target's Health. Both paths can end in SelfDamage, which acts on the Health
 * found beside this component in OnCreate.
 */
#include "engine/health/DamageOnTouch.h"

#include <algorithm>
#include <array>

#include "engine/health/Health.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/SceneObject.h"
#include "tools/helpers/GameObjectExtensions.h"
#include "tools/helpers/KVDebug.h"
#include "tools/helpers/LayerExtensions.h"

namespace Korvane::Engine {

namespace {
Platform::Vector2 PlanarPosition(const Platform::Transform& transform) {
  const Platform::Vector3 p = transform.GetPosition();
  return {p.x, p.y};
}
}  // namespace

void DamageOnTouch::OnCreate() {
  _ignoredGameObjects.clear();
  const Platform::SceneObject& object = GetSceneObject();
  // The components beside this one are looked up once, here; one added to the object later is not
  // noticed, except a controller handed to SetKVController.
  _health.Reset(object.GetComponent<Health>());
  _controller.Find(object);
  _boxCollider.Reset(object.GetComponent<Platform::BoxShape>());
  _sphereCollider.Reset(object.GetComponent<Platform::SphereShape>());
  _gizmosColor = Platform::Color(1.0f, 0.0f, 0.0f, 0.25f);
  if (_boxCollider) {
    const Platform::Bounds bounds = _boxCollider->GetBounds();
    _gizmoSize = bounds.Max() - bounds.Min();
  }
  // With both shapes present the sphere's size replaces the box's: a radius of 0.5 gives a size of
  // 1 on each axis.
  if (_sphereCollider) {
    const float diameter = _sphereCollider->GetRadius() * 2.0f;
    _gizmoSize = {diameter, diameter, diameter};
  }
  _lastDamagePosition = PlanarPosition(GetTransform());
}

// Starts measuring afresh, so a jump made while the component was disabled is not taken for a
// movement and does not set the damage direction.
void DamageOnTouch::OnEnable() {
  _lastDamagePosition = PlanarPosition(GetTransform());
}

void DamageOnTouch::OnFrame() {
  ComputeVelocity();
}

void DamageOnTouch::SetKVController(KVControllerLink* newController) {
  _controller.Set(newController);
}

void DamageOnTouch::SetOwner(Platform::SceneObject& ownerObj) {
  // An owner without a character link leaves TargetLayerMask as it was configured.
  if (auto* character = ownerObj.GetComponent<KVCharacterLink>())
    TargetLayerMask = character->GetOpponentLayerMask();
  Owner.Reset(&ownerObj);
}

void DamageOnTouch::IgnoreGameObject(Platform::SceneObject& newIgnoredGameObject) {
  // Duplicates are kept: an object added twice must be removed twice with StopIgnoringObject,
  // which erases one entry per call.
  _ignoredGameObjects.emplace_back(&newIgnoredGameObject);
}

void DamageOnTouch::IgnoreLayers(std::int32_t layer) {
  // Layers accumulate in the mask. The number is reduced to 0..31 to keep the shift defined, so 33
  // sets the bit of layer 1.
  _ignoredLayerMask |= std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u);
}

void DamageOnTouch::StopIgnoringObject(Platform::SceneObject& ignoredGameObject) {
  auto it = std::find_if(
      _ignoredGameObjects.begin(), _ignoredGameObjects.end(),
      [&](const Platform::Ref<Platform::SceneObject>& r) { return r.Get() == &ignoredGameObject; });
  if (it != _ignoredGameObjects.end()) _ignoredGameObjects.erase(it);
}

// Forgets the ignored objects only; layers added by IgnoreLayers stay ignored.
void DamageOnTouch::ClearIgnoreList() {
  _ignoredGameObjects.clear();
}

void DamageOnTouch::ComputeVelocity() {
  const Platform::Vector3 position = GetTransform().GetPosition();
  const Platform::Vector3 last{_lastDamagePosition.x, _lastDamagePosition.y, 0.0f};
  // The reference position moves only once the threshold is passed, so slow movement adds up
  // instead of being lost. At z 0, steps of 0.04 along x do nothing twice, and the third gives a
  // direction of (0.12, 0). The direction is not normalised: its length is that of the step, and
  // it keeps its value while the object rests.
  if (Platform::Vector3::Distance(last, position) > 0.1f) {
    _damageDirection = Platform::Vector2{position.x, position.y} - _lastDamagePosition;
    _lastDamagePosition = {position.x, position.y};
  }
}

// Trigger volumes report the touching shape; the touched object is the one its body moves.
void DamageOnTouch::OnTriggerEnter(Platform::CollisionShape& collider) {
  Colliding(collider.GetContactObject());
}

void DamageOnTouch::OnTriggerStay(Platform::CollisionShape& collider) {
  // Stay reports repeat for as long as the touch lasts; with the flag off, only the first touch
  // counts.
  if (DamageWhileTouching) Colliding(collider.GetContactObject());
}

void DamageOnTouch::OnContactStay(const Platform::Collision& collision) {
  if (DamageWhileTouching) Colliding(collision.GetSceneObject());
}

void DamageOnTouch::OnContactBegin(const Platform::Collision& collision) {
  Colliding(collision.GetSceneObject());
}

void DamageOnTouch::Colliding(Platform::SceneObject& collider) {
  // Contact reports reach disabled components too.
  if (!IsEnabled() || !GetSceneObject().IsActiveInHierarchy()) return;

  for (const auto& ignored : _ignoredGameObjects) {
    // An entry whose object has been destroyed yields null and so matches nothing.
    if (ignored.Get() == &collider) return;
  }
  // Read as a signed 32-bit value, as the mask always was: bit 31 is negative, so layer 31 is never
  // ignored by this test.
  const auto ignoredBit = static_cast<std::int32_t>(
      _ignoredLayerMask & (std::uint32_t{1} << (static_cast<unsigned>(collider.GetLayer()) & 31u)));
  if (ignoredBit > 0) return;

  // Raised for whatever passes the ignore tests, even on a layer that is not a target; OnHit below
  // waits for the target layer test.
  if (!OnHitAnyThing.IsEmpty()) OnHitAnyThing.Invoke();

  if (!Tools::LayerExtensions::Contains(TargetLayerMask, collider.GetLayer())) return;

  _colliderHealth.Reset(Tools::GameObjectExtensions::KVGetComponentNoAlloc<Health>(collider));

  if (!OnHit.IsEmpty()) OnHit.Invoke();

  // A disabled Health counts as none and takes the non-damageable path. An enabled one with less
  // than 1 hit point takes neither path, so touching a dead target costs this object nothing.
  if (_colliderHealth && _colliderHealth->IsEnabled()) {
    if (_colliderHealth->CurrentHealth >= 1) OnCollideWithDamageable(*_colliderHealth);
  } else {
    OnCollideWithNonDamageable();
  }
}

void DamageOnTouch::OnCollideWithDamageable(Health& health) {
  if (!OnHitDamageable.IsEmpty()) OnHitDamageable.Invoke();
  // The instigator reported is this object itself, not Owner. This call has to come before
  // SelfDamage, which overwrites _damageDirection.
  health.Damage(DamageCaused, Platform::Ref<Platform::SceneObject>(GetSceneObject()), InvincibilityDuration,
                InvincibilityDuration, Platform::Vector3{_damageDirection.x, _damageDirection.y, 0.0f});
  // The argument, not the stored collider: a direct call reports the kill of the health it hit.
  if (health.CurrentHealth <= 0 && !OnKill.IsEmpty()) OnKill.Invoke();
  // With DamageTakenEveryTime 1 and DamageTakenDamageable 2, this object loses 3 for the hit. It
  // comes after the kill check, so OnKill is raised before this object can die of its own hit.
  SelfDamage(DamageTakenEveryTime + DamageTakenDamageable);
}

void DamageOnTouch::OnCollideWithNonDamageable() {
  if (!OnHitNonDamageable.IsEmpty()) OnHitNonDamageable.Invoke();
  const std::int32_t damage = DamageTakenEveryTime + DamageTakenNonDamageable;
  // Sums below 1 stop here, so with both fields at 0 a wall leaves this object's Health untouched.
  if (damage >= 1) SelfDamage(damage);
}

void DamageOnTouch::SelfDamage(std::int32_t damage) {
  // A damager without a Health of its own cannot be worn down by its hits.
  if (!_health) return;
  // Up replaces the tracked direction and remains until ComputeVelocity sees the next movement
  // beyond its threshold.
  _damageDirection = Platform::Vector2::Up();
  _health->Damage(damage, Platform::Ref<Platform::SceneObject>(GetSceneObject()), 0.0f,
                  DamageTakenInvincibilityDuration, Platform::Vector3::Up());
}

void DamageOnTouch::DrawGizmos() {
  if (_boxCollider && _boxCollider->IsEnabled()) {
    // The bounds are read afresh on each draw, so the rectangle follows the box as it moves;
    // _gizmoSize keeps the size from creation.
    const Platform::Bounds bounds = _boxCollider->GetBounds();
    const Platform::Vector3 size = bounds.Max() - bounds.Min();
    Tools::KVDebug::DrawGizmoRectangle({bounds.center.x, bounds.center.y}, {size.x, size.y}, _gizmosColor);
  }
  if (_sphereCollider && _sphereCollider->IsEnabled()) {
    // The shape's centre is added to the position as a plain offset, without the object's rotation
    // or scale.
    const Platform::Vector3 centre = GetTransform().GetPosition() + _sphereCollider->GetCenter();
    Tools::KVDebug::DrawGizmoCircle(centre, _sphereCollider->GetRadius(), _gizmosColor);
  }
}

void DamageOnTouch::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("TargetLayerMask", TargetLayerMask,
                {.description = "layers whose objects it damages", .layerMask = true});
  visitor.Field("DamageCaused", DamageCaused,
                {.description = "damage dealt per contact", .unit = "hit points", .min = 0});
  visitor.Field("DamageCausedKnockbackType", DamageCausedKnockbackType,
                {.description = "knockback style given to the target"});
  visitor.Field("DamageCausedKnockbackDirection", DamageCausedKnockbackDirection,
                {.description = "how the target's knockback direction is chosen"});
  visitor.Field("DamageCausedKnockbackForce", DamageCausedKnockbackForce,
                {.description = "knockback force given to the target"});
  visitor.Field("InvincibilityDuration", InvincibilityDuration,
                {.description = "invincibility given to a damaged target", .unit = "seconds", .min = 0});
  visitor.Field("DamageTakenEveryTime", DamageTakenEveryTime,
                {.description = "damage this object takes on every contact with a target",
                 .unit = "hit points",
                 .min = 0});
  visitor.Field("DamageTakenDamageable", DamageTakenDamageable,
                {.description = "extra damage it takes when the target had hit points",
                 .unit = "hit points",
                 .min = 0});
  visitor.Field(
      "DamageTakenNonDamageable", DamageTakenNonDamageable,
      {.description = "extra damage it takes when the target had none", .unit = "hit points", .min = 0});
  visitor.Field("DamageTakenKnockbackType", DamageTakenKnockbackType,
                {.description = "knockback style this object takes"});
  visitor.Field("DamageTakenKnockbackDirection", DamageTakenKnockbackDirection,
                {.description = "how this object's knockback direction is chosen"});
  visitor.Field("DamageTakenKnockbackForce", DamageTakenKnockbackForce,
                {.description = "knockback force this object takes"});
  visitor.Field(
      "DamageTakenInvincibilityDuration", DamageTakenInvincibilityDuration,
      {.description = "invincibility of this object after it damages itself", .unit = "seconds", .min = 0});
  visitor.Field("FreezeFramesOnHitDuration", FreezeFramesOnHitDuration,
                {.description = "not read", .unit = "seconds", .min = 0});
  visitor.Field(
      "DamageWhileTouching", DamageWhileTouching,
      {.description = "a target that stays in touch is hurt again each time its invincibility ends"});
  visitor.Field("Owner", Owner,
                {.description = "the object that owns this damager (the character holding a weapon)"});
}

// The argument serves only to choose the overload by its type. The table is static, so the
// returned span stays valid after the call, and its numbers must match the enum's values because
// lookups compare them. The same holds for the two overloads below.
std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::KnockbackStyles) {
  static constexpr std::array<Platform::EnumEntry, 3> entries{
      {{"NoKnockback", 0}, {"SetForce", 1}, {"AddForce", 2}}};
  return entries;
}

std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::CausedKnockbackDirections) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{
      {{"BasedOnOwnerPosition", 0}, {"BasedOnSpeed", 1}}};
  return entries;
}

std::span<const Platform::EnumEntry> EnumEntries(DamageOnTouch::TakenKnockbackDirections) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{
      {{"BasedOnDamagerPosition", 0}, {"BasedOnSpeed", 1}}};
  return entries;
}

}  // namespace Korvane::Engine
