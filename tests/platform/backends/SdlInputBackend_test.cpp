/*
 * Feeds hand-made SDL events for mouse, touch, keyboard and controller to the backend and reads
 * the outcome from the input system. Most tests call Handle directly and process the input at
 * once, so each event sent is a frame of its own. The last test instead connects the backend to a
 * real window and lets SDL's queue and the window's pump deliver the events.
 */
#include "platform/backends/SdlInputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/Window.h"
#include "platform/support/GlTestSupport.h"

using namespace Platform;

namespace {

struct SdlBackendFixture : ::testing::Test {
  // Declared before the backend, which is constructed from it and is destroyed first.
  InputSystem input;
  SdlInputBackend backend{input};
  void SetUp() override {
    input.SetSettings(*InputSettings::Parse(R"({"actions": [
      {"name": "Tap", "type": "Button", "bindings": ["<Pointer>/press", "<Touchscreen>/press"]}]})",
                                            "test"));
    // The drawable is 720 by 1280 pixels with two pixels to a window unit. A mouse at (10, 100)
    // from the top left is therefore at x = 20 and, counted from the bottom, y = 1280 - 200 =
    // 1080.
    backend.SetScreen(720, 1280, 2.0f);
  }
  // Processing straight after each event is what lets the tests check the pressed and released
  // states that last for one frame only.
  void Send(SDL_Event e) {
    backend.Handle(e);
    input.ProcessEvents(0);
  }
};

// Builds a press or a release, as both use the same button fields; the defaults describe the left
// button of an ordinary mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

}  // namespace

TEST_F(SdlBackendFixture, MouseButtonOneIsThePointerInDrawablePixelsFromTheBottomLeft) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100));
  EXPECT_TRUE(input.IsPointerPressed());
  EXPECT_EQ(input.PointerPosition(), Vector2(20, 1080));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 100));
  EXPECT_FALSE(input.IsPointerPressed());
  // Other buttons and the mouse events SDL makes up for touches are not the pointer.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100, SDL_BUTTON_RIGHT));
  // SDL marks the mouse events it derives from touches with this id. The finger event arrives as
  // well, so taking both would count one touch twice.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.IsPointerPressed());
}

TEST_F(SdlBackendFixture, MouseButtonsArePointerButtonsAndTouchesMadeUpAsMiceAreNot) {
  // SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle is 2, so
  // the mapping is not a plain subtraction.
  const struct {
    Uint8 sdl;
    int button;
  } cases[] = {{SDL_BUTTON_LEFT, 0},
               {SDL_BUTTON_RIGHT, 1},
               {SDL_BUTTON_MIDDLE, 2},
               {SDL_BUTTON_X1, 3},
               {SDL_BUTTON_X2, 4}};
  for (const auto& c : cases) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100, c.sdl));
    EXPECT_TRUE(input.IsPointerButtonHeld(c.button)) << c.button;
    EXPECT_TRUE(input.WasPointerButtonPressedThisFrame(c.button)) << c.button;
    Send(Mouse(SDL_MOUSEBUTTONUP, 10, 100, c.sdl));
    EXPECT_FALSE(input.IsPointerButtonHeld(c.button)) << c.button;
    EXPECT_TRUE(input.WasPointerButtonReleasedThisFrame(c.button)) << c.button;
  }
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.IsPointerButtonHeld(1));
}

TEST_F(SdlBackendFixture, FingersPressTheTouchscreen) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window from the top left, so the mouse's scale
  // of 2 plays no part: 0.5 * 720 = 360 and (1 - 0.25) * 1280 = 960.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  e.tfinger.fingerId = 7;
  Send(e);
  EXPECT_EQ(input.ReadControl("<Touchscreen>/press").x, 1.0f);
  EXPECT_EQ(input.PointerPosition(), Vector2(360, 960));
  // The same event is reused, so the release carries the finger id and the position of the press.
  e.type = SDL_FINGERUP;
  Send(e);
  EXPECT_EQ(input.ReadControl("<Touchscreen>/press").x, 0.0f);
}

TEST_F(SdlBackendFixture, KeysControllerButtonsAndAxesReachTheirControls) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_D;
  Send(key);
  EXPECT_TRUE(input.IsKeyDown(Key::D));
  key.key.repeat = 1;
  key.type = SDL_KEYUP;
  Send(key);  // repeats are ignored, even of a release
  EXPECT_TRUE(input.IsKeyDown(Key::D));

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Send(button);
  EXPECT_EQ(input.ReadControl("<Gamepad>/buttonSouth").x, 1.0f);

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's stick axis grows downwards, so the sign is flipped to make up positive. The raw range is
  // uneven, -32768 to 32767, yet a full push must read as 1 and not slightly more.
  axis.caxis.value = -32768;  // pushed up
  Send(axis);
  EXPECT_FLOAT_EQ(input.ReadControl("<Gamepad>/leftStick/y").x, 1.0f);
  // The trigger's full raw value already reads as 1, without the flip the stick's y axis needs.
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  Send(axis);
  EXPECT_FLOAT_EQ(input.ReadControl("<Gamepad>/rightTrigger").x, 1.0f);
}

// A real (offscreen) window: events SDL queues reach the input system through the window's pump.
TEST(SdlInputWindow, PumpedWindowEventsReachTheInputSystem) {
  std::unique_ptr<Window> window = Testing::OpenOffscreenWindow(320, 480);
  if (!window) GTEST_SKIP() << "No window can be opened here";
  InputSystem input;
  SdlInputBackend backend(input);
  backend.Connect(*window);
  backend.Connect(*window);  // once only
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  // SDL copies the event into its queue, so the same variable can be changed and pushed again
  // below.
  SDL_PushEvent(&e);
  window->PumpEvents();
  input.ProcessEvents(0);
  EXPECT_TRUE(input.IsKeyDown(Key::Space));
  // The window is still pumped after this, so the key-up leaves SDL's queue but no longer reaches
  // the input system, and Space keeps its last state.
  backend.Disconnect();
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  window->PumpEvents();
  input.ProcessEvents(0);
  EXPECT_TRUE(input.IsKeyDown(Key::Space));  // no longer listening
}
