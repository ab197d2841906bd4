#pragma once
// Keeps a loop at a target frame rate by sleeping out the rest of each frame (vsync stays off).

#include <chrono>

namespace Platform {

class FramePacer {
 public:
  /// targetFrameRate <= 0 runs unpaced.
  explicit FramePacer(int targetFrameRate = 60);

  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return _targetFrameRate; }

  /// Waits until the next frame is due and returns the real seconds since the previous call.
  /// Never less than a period after the previous call returned.
  double WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  int _targetFrameRate = 60;
  Clock::time_point _deadline;
  Clock::time_point _last;
  bool _started = false;
};

}  // namespace Platform
