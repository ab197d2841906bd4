#pragma once
// Runs a windowed program's frames. On the desktop a loop paced to the step's frame rate; in the
// browser the page's animation frames call the step (a web page may not block), so RunMainLoop
// returns at once and the state lives on, on the heap, until its step says it is done. Either way
// the same Step draws every frame, so the two cannot drift apart.

#include <memory>

namespace Platform {

class MainLoopState {
 public:
  virtual ~MainLoopState() = default;
  /// One frame; frameSeconds is the real time since the previous one. False ends the loop.
  virtual bool Step(double frameSeconds) = 0;
  /// The frame rate wanted now (the desktop's pacer follows it; a browser paces to its display).
  virtual int TargetFrameRate() const = 0;
  /// Once, after the last step: the program's exit code.
  virtual int Finish() = 0;
};

/// Desktop: runs the frames and returns Finish()'s code. Browser: starts them and returns 0; the
/// runtime stays alive for them.
int RunMainLoop(std::unique_ptr<MainLoopState> state);

}  // namespace Platform
