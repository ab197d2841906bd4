// scripts/assets/make_screenshot.sh renders the README's picture: what it renders from this build is
// docs/screenshot.png, byte for byte, whatever the caller's environment. A change that shows the game
// differently fails here; render the picture again on purpose and commit it with the change:
//   scripts/assets/make_screenshot.sh build/dev

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenshotScript, TheReadmePictureIsWhatTheScriptRenders) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the picture is rendered by the optimised build";
#endif
  TestSupport::TempDataDir scratch;
  const std::filesystem::path source = std::filesystem::path(ZV_ASSETS_DIR).parent_path();
  const std::filesystem::path shot = scratch.Path() / "shot.png";
  // A caller whose environment points elsewhere: another data folder, display and assets.
  const TestSupport::CommandResult run =
      TestSupport::RunCommand("ZENTROVAN_ASSETS_DIR=/nonexistent DISPLAY=:99 bash '" +
                              (source / "scripts/assets/make_screenshot.sh").string() + "' '" +
                              std::string(ZV_BINARY_DIR) + "' '" + shot.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string rendered = Bytes(shot);
  ASSERT_FALSE(rendered.empty()) << run.output;
  EXPECT_TRUE(rendered == Bytes(source / "docs/screenshot.png"))
      << "docs/screenshot.png is not the script's picture: render it again (see the top of this file)";
}

}  // namespace
