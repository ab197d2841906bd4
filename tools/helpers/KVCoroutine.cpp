#include "tools/helpers/KVCoroutine.h"

#include "platform/scene/Time.h"

namespace Korvane::Tools::KVCoroutine {

// One engine wait rather than a loop of single frames: clang 14's coroutine splitter crashes on the
// loop at -O2 and above.
Platform::Routine WaitForFrames(int frameCount) {
  co_await Platform::WaitFrames{frameCount};
}

Platform::Routine WaitFor(float seconds) {
  float timer = 0.0f;
  while (timer < seconds) {
    co_await Platform::NextFrame{};
    // Added after resuming: with frames of 0.2 s, WaitFor(0.5f) ends on the third, at 0.6.
    timer += Platform::Time::FrameTime();
  }
}

Platform::Routine WaitForUnscaled(float seconds) {
  float timer = 0.0f;
  while (timer < seconds) {
    co_await Platform::NextFrame{};
    timer += Platform::Time::UnscaledFrameTime();
  }
}

}  // namespace Korvane::Tools::KVCoroutine
