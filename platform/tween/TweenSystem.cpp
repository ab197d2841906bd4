#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/detail/SequenceData.h"

namespace Platform {

using detail::SequenceData;

TweenSystem::~TweenSystem() {
  KillEverything();
}

TweenSequence TweenSystem::CreateSequence() {
  auto data = std::make_shared<SequenceData>();
  Adopt(data);
  return TweenSequence(std::move(data));
}

TweenSequence TweenSystem::Detached() {
  return TweenSequence(std::make_shared<SequenceData>());
}

void TweenSystem::OnLateFrame() {
  Update(Time::FrameTime(), Time::UnscaledFrameTime());
}

void TweenSystem::Adopt(const std::shared_ptr<SequenceData>& sequence) {
  sequence->system = this;
  _sequences.push_back(sequence);
}

void TweenSystem::RemoveEnded() {
  // A sequence never played whose handles are all gone can never play: the system's reference
  // is the last one.
  std::erase_if(_sequences, [](const auto& s) {
    return s->state == SequenceData::State::Complete || s->state == SequenceData::State::Killed ||
           (s->state == SequenceData::State::Created && s.use_count() == 1);
  });
}

void TweenSystem::Update(float frameTime, float unscaledFrameTime) {
  _updating = true;
  // Only the sequences playing now: one played from a callback starts moving next frame. Raw
  // pointers are safe here: nothing leaves _sequences before the loop ends (callbacks only append).
  _toUpdate.clear();
  for (const auto& s : _sequences)
    if (s->state == SequenceData::State::Playing) _toUpdate.push_back(s.get());
  for (SequenceData* s : _toUpdate) {
    if (s->state != SequenceData::State::Playing) continue;
    const double step = s->unscaled ? unscaledFrameTime : frameTime;
    const double time = s->elapsed + std::max(step, 0.0);
    if (!s->ApplyUpTo(time)) {
      s->state = SequenceData::State::Killed;
      s->onComplete = nullptr;
      continue;
    }
    if (s->elapsed >= s->duration) s->Finish();
  }
  _updating = false;
  RemoveEnded();
}

int TweenSystem::KillAll(const SceneObject& target, bool complete) {
  int count = 0;
  // Sequences made by a completion callback during this call are left alone.
  const std::vector<std::shared_ptr<SequenceData>> sequences = _sequences;
  for (const std::shared_ptr<SequenceData>& s : sequences) {
    if (s->state != SequenceData::State::Playing && s->state != SequenceData::State::Created) continue;
    const bool targets = std::any_of(s->tweens.begin(), s->tweens.end(),
                                     [&](const detail::PlacedTween& t) { return t.tween.target == &target; });
    if (!targets) continue;
    ++count;
    if (complete) {
      s->Finish();
    } else {
      s->state = SequenceData::State::Killed;
      s->onComplete = nullptr;
    }
  }
  if (!_updating) RemoveEnded();
  return count;
}

void TweenSystem::KillEverything() {
  for (const auto& s : _sequences) {
    s->state = SequenceData::State::Killed;
    s->onComplete = nullptr;
  }
  if (!_updating) _sequences.clear();
}

std::size_t TweenSystem::PlayingCount() const {
  return static_cast<std::size_t>(std::count_if(_sequences.begin(), _sequences.end(), [](const auto& s) {
    return s->state == SequenceData::State::Playing;
  }));
}

}  // namespace Platform
