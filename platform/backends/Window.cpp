/*
 * Opens an SDL window with a GL context and keeps both for the life of the Window object. Open
 * starts SDL's video, sets the context attributes, creates the window and then the context, and
 * the destructor undoes those steps in reverse. From then on PumpEvents drains SDL's queue,
 * updating the stored sizes and the close flag before it passes an event to the listeners. Present
 * swaps the buffers and records how long that took, a figure callers read back afterwards.
 */
#include "platform/backends/Window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>

#include "platform/backends/GlProfile.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// The offscreen driver has to be chosen before SDL's video starts; an override hint wins over the
// SDL_VIDEODRIVER variable that headless runs set to "dummy".
bool StartVideo(WindowMode mode) {
  // Null means video is not running yet, so the driver can still be chosen; otherwise this names
  // the driver already in use.
  const char* current = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  if (mode == WindowMode::Offscreen) {
    if (current != nullptr && std::strcmp(current, "offscreen") != 0) {
      Log::Error(
          std::string(
              "[Window] Offscreen mode needs SDL's offscreen video driver, but video already runs on ") +
          current);
      return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else if (current == nullptr) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an earlier offscreen window must not pin the driver
  }
  // SDL counts these initialisations, so each success here needs one matching SDL_QuitSubSystem,
  // made by Open's failure path or by the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("[Window] SDL video could not start: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (!StartVideo(settings.mode)) return nullptr;

  SDL_GL_ResetAttributes();
  // GL attributes only affect windows and contexts created afterwards, so they are all set before
  // SDL_CreateWindow.
  detail::GlProfile::RequestContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn into our own frame buffer, so the window's needs no depth or samples.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.mode == WindowMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;

  std::unique_ptr<Window> window(new Window());
  window->_mode = settings.mode;
  window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (window->_window == nullptr) {
    Log::Error(std::string("[Window] The window could not be created: ") + SDL_GetError());
    // The destructor quits SDL's video only when it has a window, so this path has to balance
    // StartVideo itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->_context = SDL_GL_CreateContext(window->_window);
  if (window->_context == nullptr) {
    Log::Error(std::string("[Window] No ") + detail::GlProfile::Name() + " context: " + SDL_GetError());
    return nullptr;  // the destructor closes the window and SDL's video
  }
  SDL_GL_MakeCurrent(window->_window, window->_context);
  // The swap interval belongs to the current context, hence the MakeCurrent before it.
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync) {
    Log::Warning("[Window] Vertical sync is not available; the frame pacer keeps the rate");
  }
  window->RefreshSize();
  return window;
}

Window::~Window() {
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

float Window::PixelScale() const {
  // A drawable 1440 pixels wide on a client 720 units wide gives 2.0; a width of zero gives 1.0
  // instead of dividing by it.
  return _width > 0 ? static_cast<float>(_drawableWidth) / _width : 1.0f;
}

void Window::RefreshSize() {
  SDL_GetWindowSize(_window, &_width, &_height);
  SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
  if (_drawableWidth <= 0 || _drawableHeight <= 0) {
    _drawableWidth = _width;
    _drawableHeight = _height;
  }
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) _closeRequested = true;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED) {
        RefreshSize();
      } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        _closeRequested = true;
      }
    }
    // A copy: a listener may add or remove listeners.
    auto listeners = _listeners;
    // Because the copy is what runs, a listener removed during an event can still receive that
    // same event; the change counts from the next one.
    for (auto& [token, listener] : listeners) listener(event);
  }
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  // Tokens start at 1 and count up, so a removed listener's token does not come to mean a later
  // one.
  const int token = _nextToken++;
  _listeners.emplace_back(token, std::move(listener));
  return token;
}

void Window::RemoveEventListener(int token) {
  std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(_window, title.c_str());
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(_window, _context);
}

void Window::Present() {
  const auto start = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(_window);
  _presentSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Window::SetVsync(bool on) {
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(on ? 1 : 0);
  // The interval is read back from SDL because a request may be refused by the driver.
  return SDL_GL_GetSwapInterval() == 1;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(_window, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace Platform
