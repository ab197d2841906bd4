#include "platform/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Platform {

FramePacer::FramePacer(int targetFrameRate) : _targetFrameRate(targetFrameRate) {}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond;
  _started = false;
}

double FramePacer::WaitForNextFrame() {
  const Clock::time_point now = Clock::now();
  if (!_started) {
    _started = true;
    _last = now;
    _deadline = now;
  }
  if (_targetFrameRate > 0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _targetFrameRate));
    // A frame never ends sooner than a period after the previous one; oversleeping is not paid back
    // with a burst of short frames.
    _deadline = std::max(_deadline + period, _last + period);
    // Sleep most of the wait (the scheduler may oversleep by a fraction of a millisecond), then yield.
    const auto slack = std::chrono::microseconds(1500);
    if (_deadline - now > slack) std::this_thread::sleep_until(_deadline - slack);
    while (Clock::now() < _deadline) std::this_thread::yield();
  }
  const Clock::time_point end = Clock::now();
  const double elapsed = std::chrono::duration<double>(end - _last).count();
  _last = end;
  return elapsed;
}

}  // namespace Platform
