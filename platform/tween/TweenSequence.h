#pragma once
// Tween sequences: move (world position) and scale (local scale) tweens placed on a timeline.
//
//   Platform::TweenSequence s = Platform::Tween::Sequence();
//   s.Append(Tween::Move(ball, {-1, 0, -2}, 0.75f).SetEase(Ease::OutQuad))  // 0 .. 0.75 s
//    .Join(Tween::Scale(ball, size * 2.0f, 0.75f))                           // 0 .. 0.75 s
//    .Append(Tween::Move(ball, {0, 0, -2}, 0.25f).SetEase(Ease::InQuad))    // 0.75 .. 1 s
//    .OnComplete([] { ... })
//    .Play();
//
// - Append places a tween after everything already in the sequence; Join places it at the start
//   of the tween placed last, to run alongside it.
// - A sequence does nothing until Play(). It is advanced by the frame's game time (or real time
//   with SetUnscaled) after the frame's per-frame work, by the tween system of the engine.
// - Each tween takes its start value when the timeline first reaches it, so a tween appended
//   after another starts where the first one left the object.
// - Tweens without an ease use DefaultEase (out-quad).
// - When the timeline ends every tween stands at its end value and the completion callback runs
//   once. Complete() jumps there at once (also before Play); Kill() stops without the callback.
// - A sequence whose target object is destroyed while one of its tweens on it is unfinished ends
//   quietly: no further changes, no callback.
// - The handle is a shared reference: copies name the same sequence; dropping every handle does
//   not stop a playing sequence.

#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace Platform {

class SceneObject;
class TweenSystem;

namespace detail {
struct SequenceData;
}

/// One tween: a property of a scene object, its end value, duration and ease.
struct TweenSpec {
  enum class Property { Position, LocalScale };
  Ref<SceneObject> target;
  Property property = Property::Position;
  Vector3 end;
  float duration = 0.0f;
  Ease ease = DefaultEase;

  TweenSpec& SetEase(Ease e) {
    ease = e;
    return *this;
  }
};

class TweenSequence {
 public:
  /// An empty handle (IsValid() false); use Tween::Sequence() to make a sequence.
  TweenSequence() = default;

  /// Places the tween after everything already in the sequence.
  TweenSequence& Append(TweenSpec tween);
  /// Places the tween at the start time of the tween placed last (0 for the first).
  TweenSequence& Join(TweenSpec tween);
  /// Adds an empty stretch of the timeline after everything already in the sequence.
  TweenSequence& AppendInterval(float seconds);
  /// Sets the completion callback (replacing an earlier one).
  TweenSequence& OnComplete(std::function<void()> callback);
  /// Advances by real time instead of game time (keeps running while the game is paused).
  TweenSequence& SetUnscaled(bool unscaled);
  /// Starts the sequence; no effect on a playing, finished or killed one.
  TweenSequence& Play();
  /// Jumps to the end: every tween at its end value, then the callback. Once only.
  void Complete();
  /// Stops the sequence where it is, without the callback.
  void Kill();

  bool IsValid() const { return _data != nullptr; }
  /// Played and neither finished nor killed.
  bool IsPlaying() const;
  /// Reached its end (naturally or through Complete).
  bool IsComplete() const;
  /// Stopped by Kill, by KillAll or by a destroyed target.
  bool IsKilled() const;
  /// Length of the timeline in seconds, and how far it has run.
  float Duration() const;
  float Elapsed() const;

 private:
  friend class TweenSystem;
  explicit TweenSequence(std::shared_ptr<detail::SequenceData> data) : _data(std::move(data)) {}
  std::shared_ptr<detail::SequenceData> _data;
};

}  // namespace Platform
