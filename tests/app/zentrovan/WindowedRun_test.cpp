// The windowed game under a virtual X display (Xvfb), driven by synthetic mouse and key events:
// a click on the add-ball button buys a ball, F12 writes a screenshot, a termination request closes
// the window and quits cleanly with the purchase saved. Skipped where xvfb-run or xdotool is missing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/GameDataStore.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

using Result = TestSupport::CommandResult;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(WindowedRun, ClicksAndKeysReachTheGameAndClosingQuitsWithTheProgressSaved) {
  if (!Installed("xvfb-run") || !Installed("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
  TestSupport::TempDataDir data;  // the child inherits ZENTROVAN_DATA_DIR
  const std::filesystem::path work = data.Path() / "work";
  std::filesystem::create_directories(work);
  // The add-ball button's centre in window coordinates (top-left origin) of a 720 x 1280 window.
  std::ofstream(work / "drive.sh")
      << "set -u\n"
      << "cd '" << work.string() << "'\n"
      << "'" << ZV_BINARY_DIR << "/app/zentrovan' --seed 3 > game.txt 2>&1 &\n"
      << "game=$!\n"
      << "window=$(timeout 30 xdotool search --sync --name Zentrovan | head -1)\n"
      << "sleep 1.5\n"
      << "xdotool mousemove --window \"$window\" 124 1175 click 1\n"
      << "sleep 1\n"
      << "xdotool key --window \"$window\" F12\n"
      << "sleep 1.5\n"
      << "kill -TERM $game\n"
      << "wait $game\n"
      << "code=$?\n"
      << "cat game.txt\n"
      << "exit $code\n";
  // The game must find a display: the test environment's dummy video driver is not passed on.
  const Result r = TestSupport::RunCommand(
      "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 timeout 90 xvfb-run -a -s "
      "'-screen 0 "
      "720x1280x24' sh '" +
      (work / "drive.sh").string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("playing in a 720x1280 window"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("zentrovan: screenshot"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(work / "zentrovan-1.png")) << r.output;
  EXPECT_NE(r.output.find("window closed after"), std::string::npos) << r.output;
  // SDL looks for a sound card on its own: a machine without one hears of it once, and not from ALSA.
  EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
  EXPECT_LE(Count(r.output, "[Audio]"), 1) << r.output;

  GameDataStore saved;
  saved.LoadConfigurations();
  EXPECT_EQ(saved.LevelData.AddBallLevel, 1) << r.output;
  EXPECT_EQ(saved.LevelData.ballNumbers.Count(), 2) << r.output;
}

}  // namespace
