#pragma once
// KVHealthBar: the health bar of the object it is a direct child of, drawn by the bar renderer on its
// own object. On every damage report of that object the fill jumps to the new fraction at once; after
// BufferDelay seconds of real time the trailing marker follows it down at BufferSpeed per real
// second, so it moves also while the game is paused. A maximum health of 0 shows an empty bar.
//
// A bar placed inactive shows up on its owner's first hit: it listens to damage reports from its
// creation to its destruction, and while the component is disabled it ignores them.
//
// Hooks: OnCreate finds the bar renderer, takes the parent's identity, sets the marker level with
// the fill and starts listening; OnStart takes the parent and levels the marker again (unless a hit
// came first); OnFrame steps the marker; OnDestroy stops listening.

#include <cstdint>

#include "core/events/KVDamageTakenEvent.h"
#include "core/events/KVEventListener.h"
#include "platform/core/Ref.h"
#include "platform/graphics/BarRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Korvane::Tools {

/// Whether a health bar's trailing marker is moving.
enum class BufferState : std::int32_t { Idle = 0, Moving = 1 };

/// "Idle" or "Moving".
const char* ToString(BufferState state);

class KVHealthBar : public Platform::Component, public KVEventListener<Engine::KVDamageTakenEvent> {
 public:
  // ---- Editor fields ------------------------------------------------------------------------
  /// Identity (SceneObject::GetId) of the parent object, set before the first frame; -1 before.
  std::int64_t OwnerId = -1;
  /// Fraction of the bar per second of real time at which the marker follows the fill down.
  float BufferSpeed = 0.2f;
  /// Seconds of real time after a hit before the marker starts to move.
  float BufferDelay = 0.3f;

  // ---- Operations ---------------------------------------------------------------------------
  /// Sets the fill to `amount` (a fraction of the bar).
  void UpdateProgressBar(float amount);
  /// One step of the marker: up to the fill at once, or down toward it by BufferSpeed x the frame's
  /// real duration; Idle once it is level with the fill.
  void UpdateBuffer();
  /// A damage report: ignored unless it is the parent's; shows the bar, jumps the fill and starts
  /// BufferDelayUpdate.
  void OnKVEvent(Engine::KVDamageTakenEvent damageTakenEvent) override;
  /// Logs the marker's state; when Idle, waits BufferDelay seconds of real time and sets it Moving.
  Platform::Routine BufferDelayUpdate();

  BufferState GetBufferState() const { return _bufferState; }
  /// The bar renderer drawn (nullptr when the object has none).
  Platform::BarRenderer* GetBar() const { return _bar.Get(); }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void TakeOwnerAndLevelMarker();

  Platform::Ref<Platform::BarRenderer> _bar;
  BufferState _bufferState = BufferState::Idle;
  float _bufferValue = 0.0f;
  // A hit has shown the bar.
  bool _woken = false;
};

}  // namespace Korvane::Tools
