#include "platform/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Platform {

FramePacer::FramePacer(int targetFrameRate) : _targetFrameRate(targetFrameRate) {}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond;
  _started = false;
}

void FramePacer::SetPacedByDisplay(bool paced) {
  _pacedByDisplay = paced;
  _earlyFrames = 0;
  _started = false;
}

double FramePacer::WaitForNextFrame() {
  const Clock::time_point now = Clock::now();
  const bool first = !_started;
  if (first) {
    _started = true;
    _last = now;
    _deadline = now;
  }
  if (_targetFrameRate > 0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _targetFrameRate));
    if (_pacedByDisplay) {
      // The present waited for the display, unless the frame is back well within a period.
      const bool early =
          !first && now - _last < std::chrono::duration_cast<Clock::duration>(period * EarlyShare);
      _earlyFrames = early ? _earlyFrames + 1 : 0;
      if (_earlyFrames >= EarlyFramesAllowed) _pacedByDisplay = false;
      _deadline = now;
    }
    if (!_pacedByDisplay) {
      // A frame never ends sooner than a period after the previous one; oversleeping is not paid
      // back with a burst of short frames.
      _deadline = std::max(_deadline + period, _last + period);
      std::this_thread::sleep_until(_deadline);
    }
  }
  const Clock::time_point end = Clock::now();
  const double elapsed = std::chrono::duration<double>(end - _last).count();
  _last = end;
  return elapsed;
}

}  // namespace Platform
