/*
 * Places tweens on a timeline and writes their values to the target transforms as the timeline
 * moves. The handle methods fill the shared data while it is in the Created state; Play then marks
 * it Playing for the system to advance or, without a system, finishes it at once. Natural ends and
 * early completion both go through Finish, which applies the whole timeline before the callback
 * runs.
 */
#include "platform/tween/TweenSequence.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/detail/SequenceData.h"

namespace Platform {
namespace detail {

namespace {
Vector3 Read(const TweenSpec& tween, const Transform& t) {
  return tween.property == TweenSpec::Property::Position ? t.GetPosition() : t.GetLocalScale();
}
void Write(const TweenSpec& tween, Transform& t, Vector3 v) {
  if (tween.property == TweenSpec::Property::Position) {
    t.SetPosition(v);
  } else {
    t.SetLocalScale(v);
  }
}
}  // namespace

bool SequenceData::ApplyUpTo(double time) {
  // Capped so that a long frame cannot pass the end: with a duration of 1, a time of 1.3 gives 1.
  elapsed = std::min(time, duration);
  for (PlacedTween& placed : tweens) {
    if (placed.done || elapsed < placed.start) continue;
    SceneObject* object = placed.tween.target.Get();
    // Finished tweens were skipped above, so a destroyed target ends the sequence only when a
    // reached tween still needs it.
    if (object == nullptr || object->IsDestroyed()) return false;
    Transform& transform = object->GetTransform();
    if (!placed.begun) {
      // Reading inside the loop lets one big step cross several tweens. With tweens at 0 to 0.75
      // and 0.75 to 1, a jump to 0.8 first writes the end of the first, then the second starts
      // from that value at t = 0.05 / 0.25 = 0.2.
      placed.from = Read(placed.tween, transform);
      placed.begun = true;
    }
    const double local = elapsed - placed.start;
    // A tween of zero length ends here as soon as it is reached, so the division below always has
    // a positive divisor.
    if (placed.tween.duration <= 0.0f || local >= placed.tween.duration) {
      // The end value is written exactly, whatever the ease, and never again: after its end a
      // tween leaves the object to others.
      Write(placed.tween, transform, placed.tween.end);
      placed.done = true;
      continue;
    }
    const float t = static_cast<float>(local / placed.tween.duration);
    Write(placed.tween, transform,
          Vector3::LerpUnclamped(placed.from, placed.tween.end, EaseValue(placed.tween.ease, t)));
  }
  return true;
}

void SequenceData::Place(TweenSpec tween, double start) {
  PlacedTween placed;
  placed.start = start;
  placed.tween = std::move(tween);
  placed.tween.duration = std::max(placed.tween.duration, 0.0f);
  duration = std::max(duration, start + placed.tween.duration);
  tweens.push_back(std::move(placed));
}

void SequenceData::Finish() {
  if (state == State::Complete || state == State::Killed) return;
  if (!ApplyUpTo(duration)) {
    state = State::Killed;
    return;
  }
  // Set before the callback runs, so a Complete() call from inside it returns at the top of
  // Finish.
  state = State::Complete;
  // Moved out first: the callback may start new sequences, or drop the last handle of this one.
  std::function<void()> callback = std::move(onComplete);
  onComplete = nullptr;
  if (callback) callback();
}

}  // namespace detail

TweenSequence& TweenSequence::Append(TweenSpec tween) {
  if (!_data || _data->state != detail::SequenceData::State::Created) return *this;
  _data->lastStart = _data->duration;
  _data->Place(std::move(tween), _data->lastStart);
  return *this;
}

TweenSequence& TweenSequence::Join(TweenSpec tween) {
  if (!_data || _data->state != detail::SequenceData::State::Created) return *this;
  _data->Place(std::move(tween), _data->lastStart);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (!_data || _data->state != detail::SequenceData::State::Created) return *this;
  // The gap counts as the last placement: with a duration of 1 and an interval of 0.5, a Join
  // right after starts at 1 and an Append at 1.5.
  _data->lastStart = _data->duration;
  _data->duration += std::max(seconds, 0.0f);
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  if (_data) _data->onComplete = std::move(callback);
  return *this;
}

TweenSequence& TweenSequence::SetUnscaled(bool unscaled) {
  if (_data) _data->unscaled = unscaled;
  return *this;
}

TweenSequence& TweenSequence::Play() {
  if (!_data || _data->state != detail::SequenceData::State::Created) return *this;
  if (_data->system == nullptr) {
    // Without a system (a sequence that names no live object) there is nothing to animate.
    _data->Finish();
    return *this;
  }
  _data->state = detail::SequenceData::State::Playing;
  return *this;
}

void TweenSequence::Complete() {
  if (_data) _data->Finish();
}

void TweenSequence::Kill() {
  if (!_data || _data->state == detail::SequenceData::State::Complete) return;
  _data->state = detail::SequenceData::State::Killed;
  // Releases whatever the callback captured now, even if handles keep the data alive.
  _data->onComplete = nullptr;
}

bool TweenSequence::IsPlaying() const {
  return _data && _data->state == detail::SequenceData::State::Playing;
}
bool TweenSequence::IsComplete() const {
  return _data && _data->state == detail::SequenceData::State::Complete;
}
bool TweenSequence::IsKilled() const {
  return _data && _data->state == detail::SequenceData::State::Killed;
}
float TweenSequence::Duration() const {
  return _data ? static_cast<float>(_data->duration) : 0.0f;
}
float TweenSequence::Elapsed() const {
  return _data ? static_cast<float>(_data->elapsed) : 0.0f;
}

}  // namespace Platform
