#include "platform/backends/Display.h"

#include <SDL2/SDL.h>

#include <string_view>

namespace Platform {

bool HasDisplay(std::string& why) {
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
