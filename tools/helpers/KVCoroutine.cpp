/*
 * Waits built from single-frame suspensions, each loop testing its remaining count or summed time
 * again after resuming.
 */
#include "tools/helpers/KVCoroutine.h"

#include "platform/scene/Time.h"

namespace Korvane::Tools::KVCoroutine {

Platform::Routine WaitForFrames(int frameCount) {
  while (frameCount > 0) {
    --frameCount;
    co_await Platform::NextFrame{};
  }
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
