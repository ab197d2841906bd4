// The game in a browser tab: the main scene in the page's canvas, with the saves the page mounts
// from IndexedDB as the data folder (app/zentrovan-web/zentrovan-pre.js). No command line: what
// a desktop run takes as options the page would pass in the URL, and none are needed yet.

#include <chrono>
#include <cstdio>

#include "app/zentrovan/SaveFolderGuard.h"
#include "app/zentrovan/WindowedRun.h"
#include "platform/backends/web/BrowserStorage.h"
#include "platform/log/Log.h"
#include "tools/save/KVSaveFlusher.h"

int main() {
  // The browser has no threads to flush on; it stores the files itself, told after each write.
  Korvane::Tools::KVSaveFlusher::SetSyncHook(&Platform::BrowserStorage::Changed);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  // Lives as long as the page: the frames run after main returns. The page holds the browser's
  // lock on the saves, so a second tab never gets this far.
  new Zentrovan::SaveFolderGuard();
  Zentrovan::RunSettings run;
  run.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (!Zentrovan::RunWindowed(run, Zentrovan::WindowedOptions{})) {
    std::fprintf(stderr, "zentrovan: this browser gives the page no WebGL 2\n");
    return 1;
  }
  return 0;
}
