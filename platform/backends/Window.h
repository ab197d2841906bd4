#pragma once
// The game window: an SDL2 window with the platform's GL context (GlProfile.h). Offscreen mode renders for
// real through Mesa's EGL without any display server, for screenshots and pixel tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Platform {

enum class WindowMode {
  Windowed,   ///< a visible window on the display SDL picks
  Offscreen,  ///< SDL's offscreen video driver: real GL frames, nothing shown
};

struct WindowSettings {
  std::string title = "Zentrovan";
  int width = 720;  ///< client size in screen units (the drawable may be larger on high-DPI screens)
  int height = 1280;
  WindowMode mode = WindowMode::Windowed;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = false;  ///< off: the frame pacer sets the rate
};

class Window {
 public:
  /// Opens a window with a current GL context of the platform's profile. Returns null, after logging why,
  /// when SDL has no video or the context cannot be created (callers then fall back to the null device).
  static std::unique_ptr<Window> Open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size of the client area in screen units.
  int Width() const { return _width; }
  int Height() const { return _height; }
  /// Size of the GL drawable in pixels (larger than Width/Height on high-DPI screens).
  int DrawableWidth() const { return _drawableWidth; }
  int DrawableHeight() const { return _drawableHeight; }
  /// Drawable pixels per screen unit.
  float PixelScale() const;
  WindowMode Mode() const { return _mode; }

  /// Reads every pending SDL event: tracks resizes and close requests, then hands each event to the
  /// listeners in the order added. The window is the one place that polls SDL's event queue.
  void PumpEvents();
  /// Adds a listener for raw SDL events (input and UI hook in here); returns a token for removal.
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int token);

  /// True once the user asked to close the window (or RequestClose was called).
  bool CloseRequested() const { return _closeRequested; }
  void RequestClose() { _closeRequested = true; }

  void SetTitle(const std::string& title);
  /// Makes the window's GL context current on this thread.
  void MakeCurrent();
  /// Shows the default frame buffer's content (with vertical sync, waiting for the display).
  void Present();
  /// Seconds the last Present took (a vertical sync's wait included).
  double LastPresentSeconds() const { return _presentSeconds; }
  /// Turns vertical sync on or off; true when it is on now.
  bool SetVsync(bool on);
  /// The display's refresh rate in hertz, 0 when it does not say.
  int RefreshRate() const;
  /// Re-reads the client and drawable sizes (done by PumpEvents on every resize).
  void RefreshSize();

  SDL_Window* NativeHandle() const { return _window; }

 private:
  Window() = default;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  WindowMode _mode = WindowMode::Windowed;
  int _width = 0;
  int _height = 0;
  int _drawableWidth = 0;
  int _drawableHeight = 0;
  double _presentSeconds = 0.0;
  bool _closeRequested = false;
  int _nextToken = 1;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> _listeners;
};

}  // namespace Platform
