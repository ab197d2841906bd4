// The window's event pump and the frame pacer.

#include "platform/backends/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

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

// The pacer sleeps out a frame: its thread spends a small share of the wall time on the processor
// (a wait that spins for its last stretch spends most of it at 500 frames a second).
TEST(FramePacer, SleepsRatherThanSpins) {
  FramePacer pacer(500);
  pacer.WaitForNextFrame();
  timespec cpu0{}, cpu1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) pacer.WaitForNextFrame();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
  const double cpu = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) +
                     1e-9 * static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec);
  EXPECT_GE(wall, 0.199);
  EXPECT_LT(cpu, 0.3 * wall);
}

// Paced by the display, the pacer adds no wait of its own; when the display turns out not to wait
// (frames keep coming back at once), it paces by sleeping again.
TEST(FramePacer, PacedByADisplayThatDoesNotWaitItFallsBackToSleeping) {
  FramePacer pacer(200);
  pacer.SetPacedByDisplay(true);
  pacer.WaitForNextFrame();
  for (int i = 0; i < FramePacer::EarlyFramesAllowed - 1; ++i) {
    EXPECT_LT(pacer.WaitForNextFrame(), 0.004) << "no sleep while the display paces";
    EXPECT_TRUE(pacer.PacedByDisplay());
  }
  pacer.WaitForNextFrame();
  EXPECT_FALSE(pacer.PacedByDisplay());
  for (int i = 0; i < 3; ++i) EXPECT_GE(pacer.WaitForNextFrame(), 0.0049);
}

}  // namespace
}  // namespace Platform
