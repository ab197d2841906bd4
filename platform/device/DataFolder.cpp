#include "platform/device/DataFolder.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace Platform::DataFolder {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// SDL creates the preference folder on every call (a handful of system calls); the answer cannot change
// during a run, so it is asked once.
const std::string& PreferencePath() {
  static const std::string path = [] {
    char* raw = SDL_GetPrefPath("Korvane", "Zentrovan");
    if (!raw) {
      Log::Error(std::string("[DataFolder] No per-user data folder: ") + SDL_GetError());
      return std::string();
    }
    std::string result = WithoutTrailingSeparator(raw);
    SDL_free(raw);
    return result;
  }();
  return path;
}

}  // namespace

std::string PersistentDataPath() {
  if (const char* overridden = std::getenv("ZENTROVAN_DATA_DIR"); overridden && *overridden)
    return WithoutTrailingSeparator(overridden);
  return PreferencePath();
}

}  // namespace Platform::DataFolder
