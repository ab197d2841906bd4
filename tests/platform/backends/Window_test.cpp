// The window's event pump and the frame pacer.

#include "platform/backends/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/support/GlTestSupport.h"
#include "platform/window/FramePacer.h"

namespace Platform {
namespace {

TEST(Window, PumpingHandsEveryEventToListenersAndNotesCloseRequests) {
  auto window = Testing::OpenOffscreenWindow(64, 48);
  if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be created here";
  EXPECT_EQ(window->DrawableWidth(), 64);
  EXPECT_EQ(window->DrawableHeight(), 48);
  int seen = 0, quits = 0;
  // Other events may arrive along with the pushed one, so only the quit count is compared with a
  // fixed number.
  const int token = window->AddEventListener([&](const SDL_Event& e) {
    ++seen;
    quits += e.type == SDL_QUIT ? 1 : 0;
  });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PumpEvents();
  EXPECT_TRUE(window->CloseRequested());
  EXPECT_EQ(quits, 1);
  const int before = seen;
  window->RemoveEventListener(token);
  SDL_PushEvent(&quit);
  window->PumpEvents();
  // Without its listener the count stands still, whatever the pump delivers.
  EXPECT_EQ(seen, before);
}

TEST(FramePacer, NeverRunsFasterThanItsTarget) {
  FramePacer pacer(200);
  const auto start = std::chrono::steady_clock::now();
  pacer.WaitForNextFrame();
  // 200 frames a second make 0.005 s a frame, and 0.0049 leaves a little for clock rounding. Five
  // such frames give the 0.025 s behind the total below.
  for (int i = 0; i < 5; ++i) EXPECT_GE(pacer.WaitForNextFrame(), 0.0049);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0249);
  pacer.SetTargetFrameRate(0);  // unpaced: returns at once
  // A loose bound, since a busy machine can delay even a call that does not wait.
  EXPECT_LT(pacer.WaitForNextFrame(), 1.0);
}

}  // namespace
}  // namespace Platform
