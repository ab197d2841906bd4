// The windowed game's notice that saving fails: shown with the kind of failure from the first failed
// save, gone with the first save that succeeds.

#include "game/data/SaveFailureNotice.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "support/TempDataDir.h"
#include "tools/save/KVSaveLoadManager.h"

using Korvane::Tools::KVSaveLoadManager;

namespace {

TEST(SaveFailureNotice, ShowsFromTheFirstFailedSaveUntilASaveSucceeds) {
  TestSupport::TempDataDir data;
  KVSaveLoadManager::ResetFailures();
  Platform::LogCapture log;
  Platform::Engine engine;
  SaveFailureNotice notice(engine);
  notice.Update(1.0f);
  EXPECT_FALSE(notice.IsVisible());

  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{}, "ZentrovanPlayerData"));
  std::filesystem::remove(data.SaveFolder() / "ZentrovanPlayerData.swap");
  {
    // A file-size limit stands in for a full disk.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_FALSE(KVSaveLoadManager::Save(KVPlayerData{5}, "ZentrovanPlayerData"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  notice.Update(1.0f);
  EXPECT_TRUE(notice.IsVisible());
  EXPECT_EQ(notice.Text(), "Progress is not being saved: disk full");
  engine.RunFrame();
  notice.Update(1.0f);
  EXPECT_TRUE(notice.IsVisible()) << "until a save succeeds";

  ASSERT_TRUE(KVSaveLoadManager::Save(KVPlayerData{6}, "ZentrovanPlayerData"));
  notice.Update(1.0f);
  EXPECT_FALSE(notice.IsVisible());
  EXPECT_EQ(notice.Text(), "");
  KVSaveLoadManager::ResetFailures();
}

}  // namespace
