/*
 * Runs the life cycle of a damageable object around CurrentHealth and the TemporaryInvulnerable
 * flag. Initialization caches the optional character, controller, renderer, animator and collision
 * shape, and the later steps skip whichever is absent. Damage filters a hit, lowers the points,
 * tells subscribers, starts the invincibility and flash routines and, at zero, hands over to Kill,
 * which ends in DestroyObject at once or after a delay. Revive undoes that path and runs
 * Initialization again. Subscribers run in the middle of Damage and Kill and may call back in, so
 * the order of the steps there matters.
 */
#include "engine/health/Health.h"

#include <algorithm>
#include <limits>

#include "core/events/KVDamageTakenEvent.h"
#include "platform/animation/Animator.h"
#include "platform/device/Vibration.h"
#include "platform/log/Log.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/helpers/KVImage.h"

namespace Korvane::Engine {

namespace {

// Hit points are 32-bit; a hit on an already negative value must not wrap around.
std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
  // The 64-bit difference cannot overflow: the lowest 32-bit value minus 1 is computed exactly,
  // then clamped back to that lowest value instead of turning into a large positive one.
  const std::int64_t r = static_cast<std::int64_t>(a) - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Health::OnCreate() {
  // Kill schedules the delayed destruction by this name, so the string must match the one used in
  // Invoke and CancelInvoke.
  RegisterInvoke("DestroyObject", &Health::DestroyObject);
}

void Health::OnStart() {
  // The renderer must be found before its colour can be read, so these two calls cannot be
  // swapped.
  Initialization();
  InitializeMeshColor();
}

void Health::OnEnable() {
  // An object that was deactivated by its death comes back with full starting points and open to
  // hits, without going through Revive.
  CurrentHealth = InitialHealth;
  DamageEnabled();
  UpdateHealthBar(false);
}

// A pending delayed DestroyObject must not take a re-enabled or recycled object out of play.
void Health::OnDisable() {
  CancelInvoke();
}

KVCharacterLink* Health::FoundCharacter() const {
  return _character.Get();
}
KVControllerLink* Health::FoundController() const {
  return _controller.Get();
}

void Health::Initialization() {
  const Platform::SceneObject& object = GetSceneObject();
  _character.Find(object);

  if (!MeshRenderer) MeshRenderer.Reset(object.GetComponent<Platform::MeshRenderer>());
  // A renderer found on the character's model replaces both the one assigned in the editor and the
  // one on this object, which remain as fallbacks.
  if (KVCharacterLink* character = FoundCharacter()) {
    if (Platform::SceneObject* model = character->GetCharacterModel()) {
      if (auto* found = model->GetComponentInChildren<Platform::MeshRenderer>()) MeshRenderer.Reset(found);
    }
  }

  InitializeAnimator();

  _controller.Find(object);
  _collisionShape.Reset(object.GetComponent<Platform::CollisionShape>());

  // Revive comes through here too, so the stored position becomes wherever the object stands at
  // that moment.
  StoreInitialPosition();

  // Revive does nothing until this is set, because before that there is no stored position or
  // collaborator to restore.
  _initialized = true;
  CurrentHealth = InitialHealth;
  DamageEnabled();
  UpdateHealthBar(false);
}

void Health::InitializeAnimator() {
  Platform::Animator* animator = nullptr;
  // The character's own animator wins; the one on this object is used when there is no character
  // or it has none.
  if (KVCharacterLink* character = FoundCharacter()) animator = character->GetCharacterAnimator();
  if (animator == nullptr) animator = GetSceneObject().GetComponent<Platform::Animator>();
  _animator.Reset(animator);
  // Controllers without "Damage" or "Death" parameters are common; writing them must stay quiet.
  if (animator != nullptr) animator->SetLogWarnings(false);
}

void Health::SetAnimatorTrigger(const char* name) {
  if (_animator) _animator->SetTrigger(name);
}

void Health::SetCollisionShapeEnabled(bool enabled) {
  if (_collisionShape) _collisionShape->SetEnabled(enabled);
}

void Health::StoreInitialPosition() {
  _initialPosition = GetTransform().GetPosition();
}

void Health::InitializeMeshColor() {
  // With flashing off the colour is not stored, which is why Revive calls ResetMeshColor under the
  // same flag.
  if (!FlickerMeshOnHit || !MeshRenderer) return;
  Platform::Material& material = MeshRenderer->GetMaterial();
  if (material.HasColor(Platform::Material::BaseColor)) _initialColor = material.GetMainColor();
}

void Health::ResetMeshColor() {
  if (!MeshRenderer) return;
  Platform::Material& material = MeshRenderer->GetMaterial();
  if (material.HasColor(Platform::Material::BaseColor)) material.SetMainColor(_initialColor);
}

void Health::Damage(std::int32_t damage, Platform::Ref<Platform::SceneObject> instigator,
                    float flickerDuration, float invincibilityDuration, Platform::Vector3 damageDirection) {
  if (damage <= 0 || TemporaryInvulnerable || Invulnerable) {
    if (!OnHitZero.IsEmpty()) OnHitZero.Invoke();
    return;
  }
  // Stops hits on a dead object even if its invulnerability flag has been cleared since, and
  // without invoking OnHitZero. An object whose InitialHealth is 0 passes, so it can be killed by
  // a hit: with 0 points and damage 5, OnHit reports 0 absorbed and Kill follows.
  if (CurrentHealth <= 0 && InitialHealth != 0) {
    Platform::Log::Information("already below zero");
    return;
  }

  // Both values are taken before any subscriber runs, as the comparisons further down need the
  // state from before the hit.
  const std::int32_t previous = CurrentHealth;
  const std::uint32_t deathsBefore = _deaths;
  // May go below zero for now. With 3 points and damage 10, subscribers see CurrentHealth at -7
  // and are told 3 was absorbed; the floor of 0 is applied after they return.
  CurrentHealth = SaturatingSubtract(previous, damage);
  LastDamage = damage;
  LastDamageDirection = damageDirection;

  // Subscribers may change CurrentHealth (a block setting its picture's hit points, a shield...).
  if (!OnHit.IsEmpty()) OnHit.Invoke(static_cast<float>(std::min(damage, previous)), invincibilityDuration);

  if (CurrentHealth < 0) CurrentHealth = 0;

  // Routines only run on an active object; one deactivated by a subscriber keeps the invincibility
  // until it is enabled again.
  const bool canRunRoutines = GetSceneObject().IsActiveInHierarchy();
  if (invincibilityDuration > 0.0f) {
    // The flag is set directly, not inside the routine, so a second hit in the same frame is
    // already refused.
    DamageDisabled();
    if (canRunRoutines) StartRoutine(DamageEnabled(invincibilityDuration));
  }

  // Sent after the floor is applied, so it carries the final points. Its damage is the full amount
  // asked for, unlike the absorbed amount given to OnHit: 10 rather than 3 in a hit of 10 on 3
  // points.
  KVDamageTakenEvent::Trigger(
      FoundCharacter() ? FoundCharacter()->GetLinkedCharacter() : Platform::Ref<Character>{},
      Platform::Ref<Platform::SceneObject>(GetSceneObject()), instigator, static_cast<float>(CurrentHealth),
      static_cast<float>(damage), static_cast<float>(previous), static_cast<float>(MaximumHealth));

  SetAnimatorTrigger("Damage");

  // Activity is asked for again instead of reusing canRunRoutines, since handlers of the event may
  // have deactivated the object.
  if (FlickerMeshOnHit && MeshRenderer && GetSceneObject().IsActiveInHierarchy()) {
    StartRoutine(
        Tools::KVImage::Flicker(MeshRenderer, _initialColor, FlickerColor, FlickerDuration, FlickerDuration));
  }

  UpdateHealthBar(true);

  // Tested after the subscribers have run, so one that raised the points above zero prevents the
  // death.
  if (CurrentHealth <= 0) {
    CurrentHealth = 0;
    // A hit dealt from inside a handler of this one may have run the death already.
    if (_deaths == deathsBefore) Kill();
  }
}

void Health::Kill() {
  // Counted before OnDeath and the other steps, so an outer Damage call sees the death even if it
  // was started from within its own handlers.
  ++_deaths;
  if (VibrateOnDeath) Platform::Vibration::Vibrate();
  DamageDisabled();
  SetAnimatorTrigger("Death");
  if (!OnDeath.IsEmpty()) OnDeath.Invoke();

  // Needs a controller: without one the collision shape stays enabled whatever
  // CollisionsOffOnDeath says.
  if (KVControllerLink* controller = FoundController(); controller != nullptr && CollisionsOffOnDeath) {
    controller->CollisionsOff();
    SetCollisionShapeEnabled(false);
  }
  if (KVCharacterLink* character = FoundCharacter()) {
    character->SetConditionDead();
    // A player character stays active after death, so it can be revived in place.
    if (character->IsPlayerCharacter()) return;
  }

  if (DelayBeforeDestruction > 0.0f) {
    Invoke("DestroyObject", DelayBeforeDestruction);
  } else {
    DestroyObject();
  }
}

void Health::DestroyObject() {
  // Deactivating leads to OnDisable; enabling the object again restores its points through
  // OnEnable.
  if (DestroyOnDeath) GetSceneObject().SetActive(false);
}

void Health::Revive() {
  if (!_initialized) return;
  // Revived before the destruction delay ran out: the object stays in play.
  CancelInvoke("DestroyObject");
  SetCollisionShapeEnabled(true);
  if (KVControllerLink* controller = FoundController()) controller->CollisionsOn();
  if (KVCharacterLink* character = FoundCharacter()) character->SetConditionNormal();
  // Must come before Initialization, which overwrites the stored position with the current one.
  // With RespawnAtInitialLocation off, the place of revival becomes the new initial position.
  if (RespawnAtInitialLocation) GetTransform().SetPosition(_initialPosition);
  Initialization();
  if (FlickerMeshOnHit) ResetMeshColor();
  UpdateHealthBar(false);
  if (!OnRevive.IsEmpty()) OnRevive.Invoke();
}

void Health::GetHealth(std::int32_t health, Platform::Ref<Platform::SceneObject> instigator) {
  // In 64 bits and saturated below, so a negative amount on very low hit points cannot wrap around.
  const std::int64_t healed = static_cast<std::int64_t>(CurrentHealth) + health;
  // With 8 points, a maximum of 10 and 5 healed, the result is 10. A negative amount lowers the
  // points without the checks, delegates or death of Damage.
  CurrentHealth = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(healed, std::numeric_limits<std::int32_t>::min(), MaximumHealth));
  UpdateHealthBar(true);
}

void Health::SetHealth(std::int32_t newHealth, Platform::Ref<Platform::SceneObject> instigator) {
  // Setting zero or less does not run Kill.
  CurrentHealth = std::min(newHealth, MaximumHealth);
  UpdateHealthBar(false);
}

void Health::ResetHealthToMaxHealth() {
  CurrentHealth = MaximumHealth;
  UpdateHealthBar(false);
}

void Health::UpdateHealthBar(bool show) {}

void Health::DamageDisabled() {
  TemporaryInvulnerable = true;
}

void Health::DamageEnabled() {
  TemporaryInvulnerable = false;
}

Platform::Routine Health::DamageEnabled(float delay) {
  co_await Platform::WaitSeconds{delay};
  TemporaryInvulnerable = false;
}

void Health::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("CurrentHealth", CurrentHealth,
                {.description = "hit points now (set from InitialHealth at start)", .unit = "hit points"});
  visitor.Field("TemporaryInvulnerable", TemporaryInvulnerable,
                {.description = "refuses hits while set (after a hit and after death)"});
  // The minimums given here are passed to the visitor; Damage and SetHealth do not enforce them.
  visitor.Field("InitialHealth", InitialHealth,
                {.description = "hit points at start and at revival", .unit = "hit points", .min = 0});
  visitor.Field("MaximumHealth", MaximumHealth,
                {.description = "cap for healing", .unit = "hit points", .min = 0});
  visitor.Field("Invulnerable", Invulnerable, {.description = "refuses every hit"});
  visitor.Field("FlickerMeshOnHit", FlickerMeshOnHit,
                {.description = "flash the model's colour on every hit"});
  visitor.Field("FlickerColor", FlickerColor, {.description = "flash colour"});
  visitor.Field("FlickerDuration", FlickerDuration,
                {.description = "flash period and duration", .unit = "seconds", .min = 0});
  visitor.Field("ImmuneToKnockback", ImmuneToKnockback, {.description = "not read"});
  visitor.Field("DestroyOnDeath", DestroyOnDeath,
                {.description = "take the object out of play after death (never a Player character)"});
  // At 0 Kill calls DestroyObject directly instead of scheduling it.
  visitor.Field("DelayBeforeDestruction", DelayBeforeDestruction,
                {.description = "time between death and leaving play", .unit = "seconds", .min = 0});
  visitor.Field("CollisionsOffOnDeath", CollisionsOffOnDeath,
                {.description = "switch collisions off at death"});
  visitor.Field("PointsWhenDestroyed", PointsWhenDestroyed, {.description = "not read"});
  visitor.Field("VibrateOnDeath", VibrateOnDeath, {.description = "vibrate the device at death"});
  visitor.Field("RespawnAtInitialLocation", RespawnAtInitialLocation,
                {.description = "on revival, go back to the start position"});
  visitor.Field("ApplyDeathForce", ApplyDeathForce, {.description = "not read"});
  visitor.Field("DeathForce", DeathForce, {.description = "not read"});
  visitor.Field("ResetForcesOnDeath", ResetForcesOnDeath, {.description = "not read"});
  visitor.Field(
      "MeshRenderer", MeshRenderer,
      {.description = "the model whose colour flashes (found on the character's model when empty)"});
}

}  // namespace Korvane::Engine
