/*
 * Calls the page's JavaScript hook, doing nothing when the page defines none.
 */
#include "platform/backends/web/BrowserStorage.h"

#include <emscripten.h>

namespace Platform::BrowserStorage {

void Changed() {
  EM_ASM({
    if (Module.zentrovanSavesChanged) Module.zentrovanSavesChanged();
  });
}

}  // namespace Platform::BrowserStorage
