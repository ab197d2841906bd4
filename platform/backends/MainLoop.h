#pragma once
// Runs a windowed program's frames. On the desktop a loop paced to the step's frame rate; in the
// browser the page's animation frames call the step (a web page may not block), so RunMainLoop
// returns at once and the state lives on, on the heap, until its step says it is done. Either way
// the same Step draws every frame, so the two cannot drift apart.

#include <memory>

namespace Platform {

class Window;

class MainLoopState {
 public:
  virtual ~MainLoopState() = default;
  /// One frame; frameSeconds is the real time since the previous one, displayPaced whether the
  /// window's present waited for the display (vertical sync). False ends the loop.
  virtual bool Step(double frameSeconds, bool displayPaced) = 0;
  /// The frame rate wanted now (the desktop's pacer follows it; a browser paces to its display).
  virtual int TargetFrameRate() const = 0;
  /// Once, after the last step: the program's exit code.
  virtual int Finish() = 0;
};

/// Desktop: runs the frames and returns Finish()'s code, paced by the window's vertical sync where
/// the display refreshes at the state's rate, else by sleeping. Browser: starts them and returns 0;
/// the runtime stays alive for them. The state owns the window, or outlives it.
int RunMainLoop(Window& window, std::unique_ptr<MainLoopState> state);

}  // namespace Platform
