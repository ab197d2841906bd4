#include "platform/backends/Display.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {
// Probing Wayland without a runtime folder makes libwayland print "error: XDG_RUNTIME_DIR is invalid
// or not set"; without that folder (and no socket path of its own) there is no Wayland display to
// find, so SDL is not sent to look. A driver the player names is left alone.
void SkipUnreachableWayland() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if ((runtime != nullptr && *runtime != '\0') || (socket != nullptr && *socket == '/')) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
}
}  // namespace

bool HasDisplay(std::string& why) {
  SkipUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // Without a display server SDL falls back to drivers that show nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view name = driver != nullptr ? driver : "";
  bool shows = name != "offscreen" && name != "dummy" && SDL_GetNumVideoDisplays() > 0;
  if (!shows) why = "SDL video driver " + std::string(name.empty() ? "(none)" : name) + " shows nothing";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shows;
}

}  // namespace Platform
