#pragma once
// Time of the running engine, read anywhere through static accessors. All values are seconds.
// Game time is scaled by the time scale (0 while paused); unscaled time is not. Headless runs
// advance by a fixed frame time, so they are reproducible.

#include <cstdint>

namespace Platform {

namespace detail {
// Written by the engine only.
struct TimeState {
  double gameTime = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float frameTime = 0.0f;
  float unscaledFrameTime = 0.0f;
  float timeScale = 1.0f;
  float fixedStep = 0.02f;
  int maxFixedSteps = 8;
  int targetFrameRate = -1;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};
inline TimeState g_time;
}  // namespace detail

class Time {
 public:
  /// Game seconds since the engine started (scaled by the time scale).
  static double GameTime() { return detail::g_time.gameTime; }
  /// Game seconds of this frame; inside a physics step, the fixed step.
  static float FrameTime() {
    return detail::g_time.inFixedStep ? detail::g_time.fixedStep : detail::g_time.frameTime;
  }
  /// Unscaled seconds since the engine started.
  static double UnscaledTime() { return detail::g_time.unscaledTime; }
  /// Unscaled seconds of this frame.
  static float UnscaledFrameTime() { return detail::g_time.unscaledFrameTime; }
  /// Game time at the current (or last) physics step.
  static double FixedTime() { return detail::g_time.fixedTime; }
  /// Factor from real to game time; 0 pauses game time, physics steps and game-time waits.
  static float TimeScale() { return detail::g_time.timeScale; }
  /// Sets the time scale; negative values are taken as 0.
  static void SetTimeScale(float scale) { detail::g_time.timeScale = scale < 0.0f ? 0.0f : scale; }
  /// Game seconds per physics step (default 0.02).
  static float FixedStep() { return detail::g_time.fixedStep; }
  /// Sets the physics step; values of 0.0001 s or less are ignored.
  static void SetFixedStep(float seconds) {
    if (seconds > 0.0001f) detail::g_time.fixedStep = seconds;
  }
  /// Most physics steps one frame may run; time beyond is dropped so a slow frame cannot snowball.
  static int MaxFixedStepsPerFrame() { return detail::g_time.maxFixedSteps; }
  static void SetMaxFixedStepsPerFrame(int steps) { detail::g_time.maxFixedSteps = steps < 1 ? 1 : steps; }
  /// Number of frames begun; 0 before the first frame, 1 during the first.
  static std::int64_t FrameCount() { return detail::g_time.frameCount; }
  /// Frames per second the app loop aims at; 0 or less means as fast as possible (the default).
  static int TargetFrameRate() { return detail::g_time.targetFrameRate; }
  static void SetTargetFrameRate(int framesPerSecond) { detail::g_time.targetFrameRate = framesPerSecond; }
  /// True while the physics steps of a frame run.
  static bool InFixedStep() { return detail::g_time.inFixedStep; }
};

}  // namespace Platform
