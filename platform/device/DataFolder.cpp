#include "platform/device/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"

namespace Platform::DataFolder {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// The per-user folder of the desktop's data rules ($XDG_DATA_HOME, else ~/.local/share), the same
// folder SDL's preference path names on Linux, made private (0700) where it does not exist yet.
std::string MakePreferencePath() {
  std::string root;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
    root = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    root = WithoutTrailingSeparator(home) + "/.local/share";
  } else {
    Log::Error("[DataFolder] No per-user data folder: neither XDG_DATA_HOME nor HOME is set");
    return {};
  }
  const std::string path = WithoutTrailingSeparator(root) + "/Korvane/Zentrovan";
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Error("[DataFolder] No per-user data folder: cannot create " + part + ": " + std::strerror(errno));
      return {};
    }
    if (slash == std::string::npos) break;
  }
  return path;
}

// Creating the folder costs a handful of system calls and the answer cannot change during a run,
// so it is asked once.
const std::string& PreferencePath() {
  static const std::string path = MakePreferencePath();
  return path;
}

}  // namespace

std::string PersistentDataPath() {
  std::string path;
  PersistentDataPath(path);
  return path;
}

void PersistentDataPath(std::string& out) {
  if (const char* overridden = std::getenv("ZENTROVAN_DATA_DIR"); overridden && *overridden) {
    out.assign(overridden);
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    return;
  }
  out.assign(PreferencePath());
}

}  // namespace Platform::DataFolder
