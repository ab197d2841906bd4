#pragma once
// KVHealthText: a text label showing the hit points of the object it is a child of, as an integer.
// It follows the parent's damage reports and, when ShouldSubscribeToHealth is set, the hit delegate of
// the first health on its own object or an ancestor (which reports the hit points before they are
// clamped at 0).
//
// Hooks: OnEnable starts listening (and subscribes to the health when asked); OnDisable stops both;
// OnStart finds the label, takes the parent's identity and shows HealthRef's hit points.

#include <cstdint>

#include "core/events/KVDamageTakenEvent.h"
#include "core/events/KVEventListener.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"
#include "tools/health/KVHealthSource.h"

namespace Korvane::Tools {

class KVHealthText : public Platform::Component, public KVEventListener<Engine::KVDamageTakenEvent> {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Where the number is shown; the label on the same object when still empty before the first frame.
  Platform::Ref<Platform::TextLabel> textUI;
  /// The health shown; set in the editor or found by SubscribeToHealth.
  Platform::Ref<KVHealthSource> HealthRef;
  /// Identity (SceneObject::GetId) of the parent object, set before the first frame; -1 without one.
  std::int64_t OwnerId = -1;
  /// Also follow HealthRef's hit delegate.
  bool ShouldSubscribeToHealth = false;

  // ---- Operations ---------------------------------------------------------------------------
  /// Shows `health` truncated toward zero, in decimal (with a minus sign when negative).
  void UpdateProgressBar(float health);
  /// HealthRef = the first health on this object or an ancestor; follows its hit delegate.
  void SubscribeToHealth();
  /// The hit delegate's handler: shows HealthRef's hit points (both arguments are ignored).
  void OnHit(float damage, float invincibilityDuration);
  /// A damage report: shows its hit points when it is the parent's.
  void OnKVEvent(Engine::KVDamageTakenEvent damageTakenEvent) override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  // The health whose delegate holds OnHit, so it is taken off that one even if HealthRef changes.
  Platform::Ref<KVHealthSource> _subscribed;
};

}  // namespace Korvane::Tools
