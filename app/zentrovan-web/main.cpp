// The game in a browser tab: the ball game's main scene in the page's canvas, with the saves the
// page mounts from IndexedDB as the data folder (app/zentrovan-web/zentrovan-pre.js). No command
// line: the page starts it as a player would the desktop game without options.

#include <chrono>
#include <cstdio>

#include "app/zentrovan/SaveFolderGuard.h"
#include "game/BallsRunner.h"
#include "platform/backends/web/BrowserStorage.h"
#include "platform/log/Log.h"
#include "play/GameRunner.h"
#include "play/window/WindowedRun.h"
#include "tools/save/KVSaveFlusher.h"

int main() {
  // The browser has no threads to flush on; it stores the files itself, told after each write.
  Korvane::Tools::KVSaveFlusher::SetSyncHook(&Platform::BrowserStorage::Changed);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  // Lives as long as the page: the frames run after main returns. The page holds the browser's
  // lock on the saves, so a second tab never gets this far.
  new Zentrovan::SaveFolderGuard();
  const Play::GameRunner& runner = Game::Runner();
  Play::RunSettings run;
  run.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  run.width = runner.DefaultSize().width;
  run.height = runner.DefaultSize().height;
  if (!Play::RunWindowed(run, Play::WindowedOptions{}, runner)) {
    std::fprintf(stderr, "zentrovan: this browser gives the page no WebGL 2\n");
    return 1;
  }
  return 0;
}
