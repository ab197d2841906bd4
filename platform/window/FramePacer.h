#pragma once
// Keeps a loop at a target frame rate: by the display's vertical sync where the window has one at
// that rate (the present waits; the pacer only measures), else by sleeping out the rest of each frame.
// It never spins: on shared cores a spinning wait is what makes frames late.

#include <chrono>

namespace Platform {

class FramePacer {
 public:
  /// targetFrameRate <= 0 runs unpaced.
  explicit FramePacer(int targetFrameRate = 60);

  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return _targetFrameRate; }

  /// Frames are paced by the display (vertical sync is on): no sleeping, unless frames keep coming
  /// back much sooner than a period, which shows the display does not wait after all; then the
  /// pacer sleeps again and PacedByDisplay turns false.
  void SetPacedByDisplay(bool paced);
  bool PacedByDisplay() const { return _pacedByDisplay; }

  /// Waits until the next frame is due and returns the real seconds since the previous call.
  /// Sleeping, never less than a period after the previous call returned.
  double WaitForNextFrame();

  /// Frames in a row that came back sooner than this share of a period before display pacing is
  /// given up.
  static constexpr int EarlyFramesAllowed = 10;
  static constexpr double EarlyShare = 0.75;

 private:
  using Clock = std::chrono::steady_clock;
  int _targetFrameRate = 60;
  Clock::time_point _deadline;
  Clock::time_point _last;
  bool _started = false;
  bool _pacedByDisplay = false;
  int _earlyFrames = 0;
};

}  // namespace Platform
