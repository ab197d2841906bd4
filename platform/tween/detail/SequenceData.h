#pragma once
// Internal state of a tween sequence, shared by its handles and the tween system.

#include <functional>
#include <vector>

#include "platform/tween/TweenSequence.h"

namespace Platform {
class TweenSystem;
}

namespace Platform::detail {

struct PlacedTween {
  TweenSpec tween;
  double start = 0.0;  // seconds from the start of the sequence
  Vector3 from;        // taken when the timeline first reaches the tween
  bool begun = false;
  bool done = false;
};

struct SequenceData {
  enum class State { Created, Playing, Complete, Killed };
  std::vector<PlacedTween> tweens;
  std::function<void()> onComplete;
  TweenSystem* system = nullptr;
  double duration = 0.0;
  double lastStart = 0.0;  // start of the tween placed last, where Join places the next
  double elapsed = 0.0;
  State state = State::Created;
  bool unscaled = false;

  // Places a tween at `start` seconds (a negative length counts as none); the sequence lasts at
  // least until its end.
  void Place(TweenSpec tween, double start);
  // Moves the timeline to `time` and applies every tween it has reached. False when a target of
  // an unfinished tween is gone (the sequence must then end quietly).
  bool ApplyUpTo(double time);
  // Ends the sequence at its end values and runs the callback once.
  void Finish();
};

}  // namespace Platform::detail
