// scripts/play.sh, on a copy of the repository's scripts folder whose set-up, CMake and game are
// stand-ins that say where they ran: the game starts in the folder the player started the script
// from, so F12's screenshots and relative arguments land there and not in the source tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

void WriteScript(const fs::path& file, const std::string& body) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "#!/usr/bin/env bash\n" << body;
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

TEST(PlayScript, TheGameStartsInTheCallersFolderWithItsArguments) {
  TestSupport::TempDataDir scratch;
  const fs::path root = scratch.Path() / "checkout";
  const fs::path caller = scratch.Path() / "where the player is";
  fs::create_directories(caller);
  fs::create_directories(root / "scripts");
  fs::copy_file(fs::path(ZV_ASSETS_DIR).parent_path() / "scripts" / "play.sh", root / "scripts" / "play.sh");
  WriteScript(root / "scripts" / "setup.sh", "exit 0\n");
  WriteScript(scratch.Path() / "bin" / "cmake", "exit 0\n");
  WriteScript(root / "build" / "release" / "app" / "zentrovan", "echo \"game in $(pwd) with $*\"\n");

  const TestSupport::CommandResult run = TestSupport::RunCommand(
      "cd '" + caller.string() + "' && PATH='" + (scratch.Path() / "bin").string() + ":'\"$PATH\" bash '" +
      (root / "scripts" / "play.sh").string() + "' --picture cat.png");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("game in " + caller.string() + " with --picture cat.png"), std::string::npos)
      << run.output;
}

}  // namespace
