#include "platform/backends/MainLoop.h"

#include "platform/window/FramePacer.h"

namespace Platform {

int RunMainLoop(std::unique_ptr<MainLoopState> state) {
  FramePacer pacer(state->TargetFrameRate());
  pacer.WaitForNextFrame();  // starts the pacer's clock: the first frame lasts one period
  double frameSeconds = 1.0 / pacer.TargetFrameRate();
  while (state->Step(frameSeconds)) {
    if (state->TargetFrameRate() != pacer.TargetFrameRate())
      pacer.SetTargetFrameRate(state->TargetFrameRate());
    frameSeconds = pacer.WaitForNextFrame();
  }
  return state->Finish();
}

}  // namespace Platform
