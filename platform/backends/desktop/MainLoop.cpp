#include "platform/backends/MainLoop.h"

#include "platform/backends/Window.h"
#include "platform/window/FramePacer.h"

namespace Platform {

int RunMainLoop(Window& window, std::unique_ptr<MainLoopState> state) {
  FramePacer pacer(state->TargetFrameRate());
  // Paced by the display's vertical sync where it refreshes at the game's rate, else by sleeping.
  bool vsync = window.RefreshRate() == pacer.TargetFrameRate() && window.SetVsync(true);
  pacer.SetPacedByDisplay(vsync);
  pacer.WaitForNextFrame();  // starts the pacer's clock: the first frame lasts one period
  double frameSeconds = 1.0 / pacer.TargetFrameRate();
  while (state->Step(frameSeconds, vsync)) {
    if (state->TargetFrameRate() != pacer.TargetFrameRate())
      pacer.SetTargetFrameRate(state->TargetFrameRate());
    frameSeconds = pacer.WaitForNextFrame();
    if (vsync && !pacer.PacedByDisplay()) vsync = window.SetVsync(false);  // the display did not wait
  }
  return state->Finish();
}

}  // namespace Platform
