#include "platform/support/GlTestSupport.h"

#include <dlfcn.h>

#include "platform/log/Log.h"

// Mesa keeps a few small allocations for the life of the process (its EGL display and driver
// screens). They are the driver's, not ours: leak checks ignore them by module.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglapi\n"
         // Reachable only from thread-local storage, which the leak check does not scan (below).
         "leak:libglib-2.0\nleak:libSDL2\nleak:_dl_map_object_deps\nleak:add_to_global_resize\n";
}

// The leak checker of this toolchain misreads the dynamic thread-local blocks the GL driver's
// modules leave on the main thread and crashes at exit, depending on where they happen to lie; it
// skips thread-local storage instead. Our own objects are reachable from globals and the heap.
extern "C" const char* __lsan_default_options() {
  return "use_tls=0";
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
