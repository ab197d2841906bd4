#include "tools/health/KVHealthBar.h"

#include "core/events/EventRegister.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace Korvane::Tools {

const char* ToString(BufferState state) {
  return state == BufferState::Moving ? "Moving" : "Idle";
}

void KVHealthBar::OnCreate() {
  _bar.Reset(GetComponent<Platform::BarRenderer>());
  _bufferState = BufferState::Idle;
  // Listening from creation, not from the first enable: a bar placed inactive until its owner's
  // first hit is woken by that hit (an inactive object is never enabled, so it would never hear).
  TakeOwnerAndLevelMarker();
  EventRegister::KVEventStartListening<Engine::KVDamageTakenEvent>(this);
}

void KVHealthBar::OnDestroy() {
  EventRegister::KVEventStopListening<Engine::KVDamageTakenEvent>(this);
}

void KVHealthBar::OnStart() {
  // Again, as the bar may have been moved under its owner since it was created; a bar woken by a
  // hit keeps the marker that hit left behind.
  if (!_woken) TakeOwnerAndLevelMarker();
}

void KVHealthBar::TakeOwnerAndLevelMarker() {
  // The bar is a direct child of the object whose health it shows.
  if (const Platform::Transform* parent = GetTransform().GetParent())
    OwnerId = parent->GetSceneObject().GetId();
  if (Platform::BarRenderer* bar = _bar.Get()) {
    _bufferValue = bar->fillValue;
    bar->bufferValue = _bufferValue;
  }
}

void KVHealthBar::OnFrame() {
  UpdateBuffer();
}

void KVHealthBar::UpdateProgressBar(float amount) {
  if (Platform::BarRenderer* bar = _bar.Get()) bar->fillValue = amount;
}

void KVHealthBar::UpdateBuffer() {
  if (_bufferState != BufferState::Moving) return;
  Platform::BarRenderer* bar = _bar.Get();
  if (bar == nullptr) return;
  _bufferValue = bar->bufferValue;
  const float fill = bar->fillValue;
  if (_bufferValue < fill) {
    _bufferValue = fill;  // healed: the marker has nothing to show
  } else {
    // Real time, so the marker still falls while the game is paused.
    const float step = BufferSpeed * Platform::Time::UnscaledFrameTime();
    _bufferValue = _bufferValue - fill > step ? _bufferValue - step : fill;
  }
  if (_bufferValue == fill) _bufferState = BufferState::Idle;
  bar->bufferValue = _bufferValue;
}

void KVHealthBar::OnKVEvent(Engine::KVDamageTakenEvent damageTakenEvent) {
  const Platform::SceneObject* affected = damageTakenEvent.AffectedGameObject.Get();
  // A disabled bar shows nothing, as one that does not listen.
  if (!IsEnabled() || affected == nullptr || affected->GetId() != OwnerId) return;
  _woken = true;
  GetSceneObject().SetActive(true);
  // A maximum of 0 shows an empty bar rather than a division by zero.
  const float maxHealth = damageTakenEvent.MaxHealth;
  UpdateProgressBar(maxHealth != 0.0f ? damageTakenEvent.CurrentHealth / maxHealth : 0.0f);
  StartRoutine(BufferDelayUpdate());
}

Platform::Routine KVHealthBar::BufferDelayUpdate() {
  Platform::Log::Information(ToString(_bufferState));
  // A moving marker simply goes on toward the new fill, without a new pause.
  if (_bufferState != BufferState::Idle) co_return;
  co_await Platform::WaitRealSeconds{BufferDelay};
  _bufferState = BufferState::Moving;
}

void KVHealthBar::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("BufferSpeed", BufferSpeed,
                {.description = "speed at which the buffer follows the fill down",
                 .unit = "fraction per second",
                 .min = 0});
  visitor.Field("BufferDelay", BufferDelay,
                {.description = "pause after a hit before the buffer moves", .unit = "seconds", .min = 0});
}

}  // namespace Korvane::Tools
