#include "platform/support/GlTestSupport.h"

#include <dlfcn.h>

#include "platform/log/Log.h"

// Mesa keeps a few small allocations for the life of the process (its EGL display and driver
// screens). They are the driver's, not ours: leak checks ignore them by module.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglapi\n";
}

namespace Platform::Testing {

std::unique_ptr<Window> OpenOffscreenWindow(int width, int height) {
  // Loaded once and never unloaded, so the driver's frames stay readable in leak reports.
  static const bool pinned = [] {
    for (const char* name : {"libEGL_mesa.so.0", "libglapi.so.0"})
      dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
  }();
  (void)pinned;
  WindowSettings settings;
  settings.mode = WindowMode::Offscreen;
  settings.width = width;
  settings.height = height;
  LogCapture quiet;
  return Window::Open(settings);
}

}  // namespace Platform::Testing
