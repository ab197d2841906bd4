#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every test process keeps its data in a folder of its own, so a test that saves without making a
  // folder for itself never touches the player's folder nor one a test running beside it holds.
  std::string folder = (std::filesystem::temp_directory_path() / "zv-test-XXXXXX").string();
  const bool made = mkdtemp(folder.data()) != nullptr;
  if (made) setenv("ZENTROVAN_DATA_DIR", folder.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  if (made) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder, ec);
  }
  return result;
}
