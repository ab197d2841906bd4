// The persistent data folder: the environment override first, else SDL's per-user folder.

#include "platform/device/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

TEST(DataFolder, TheEnvironmentOverridesThePerUserFolder) {
  const std::string home =
      (std::filesystem::temp_directory_path() / ("zv-xdg-" + std::to_string(getpid()))).string();
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  setenv("ZENTROVAN_DATA_DIR", "/srv/zentrovan/", 1);
  EXPECT_EQ(Platform::DataFolder::PersistentDataPath(), "/srv/zentrovan");  // no trailing separator

  unsetenv("ZENTROVAN_DATA_DIR");
  EXPECT_EQ(Platform::DataFolder::PersistentDataPath(), home + "/Korvane/Zentrovan");
  setenv("ZENTROVAN_DATA_DIR", "", 1);  // empty counts as unset
  EXPECT_EQ(Platform::DataFolder::PersistentDataPath(), home + "/Korvane/Zentrovan");
  unsetenv("ZENTROVAN_DATA_DIR");
  std::filesystem::remove_all(home);
}

}  // namespace
