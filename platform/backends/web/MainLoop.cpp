#include "platform/backends/MainLoop.h"

#include <emscripten.h>

namespace Platform {
namespace {

struct Running {
  std::unique_ptr<MainLoopState> state;
  double last = 0.0;  // emscripten_get_now() of the previous frame, in milliseconds
};

void Frame(void* arg) {
  auto* running = static_cast<Running*>(arg);
  const double now = emscripten_get_now();
  const double seconds =
      running->last > 0.0 ? (now - running->last) / 1000.0 : 1.0 / running->state->TargetFrameRate();
  running->last = now;
  if (running->state->Step(seconds, false)) return;
  emscripten_cancel_main_loop();
  running->state->Finish();
  delete running;
}

}  // namespace

int RunMainLoop(Window&, std::unique_ptr<MainLoopState> state) {
  // Frame rate 0: the browser's animation frames, paced to the display; nothing simulates an
  // endless loop, so this returns and the runtime stays alive for the frames.
  emscripten_set_main_loop_arg(Frame, new Running{std::move(state)}, 0, false);
  return 0;
}

}  // namespace Platform
