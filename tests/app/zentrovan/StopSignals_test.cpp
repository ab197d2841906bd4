// A headless run or the no-display demo stopped by SIGTERM, SIGINT or SIGHUP ends as a finished run
// does: the frame ends, the game saves, the summary prints (and --summary-json is written), the demo's
// temporary copy of the saves is removed, and the exit code is 128 + the signal's number.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ChildRun.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Zentrovan = std::string(ZV_BINARY_DIR) + "/app/zentrovan";

TEST(ZentrovanStopSignals, HeadlessPlayStopsSavedAndSummedUp) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TestSupport::TempDataDir data;
    const fs::path summary = data.Path() / "summary.json";
    TestSupport::ChildRun run(Zentrovan,
                              {"--headless", "--seconds", "1000000", "--autoplay", "--seed", "4",
                               "--progress", "60", "--summary-json", summary.string()},
                              data.Path() / "out.txt");
    run.Release();
    ASSERT_TRUE(run.WaitForOutput("[   60.0 s]")) << run.Output();
    ::kill(run.Pid(), signal);
    EXPECT_EQ(run.Wait(), 128 + signal) << run.Output();
    const std::string out = run.Output();
    EXPECT_NE(out.find("received; stopping after this frame"), std::string::npos) << out;
    EXPECT_NE(out.find("zentrovan: played "), std::string::npos) << out;
    EXPECT_NE(out.find("saves: every save written"), std::string::npos) << out;
    std::ifstream in(summary);
    const nlohmann::json written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(written.is_object()) << "the summary file is written";
    EXPECT_GE(written.value("seconds", 0.0), 60.0);
    EXPECT_TRUE(fs::exists(data.SaveFolder() / "ZentrovanLevelData"));
  }
}

TEST(ZentrovanStopSignals, TheDemoRemovesItsCopyOfTheSaves) {
  TestSupport::TempDataDir data;
  const fs::path temp = data.Path() / "tmp";
  fs::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  TestSupport::ChildRun run(Zentrovan, {"--seconds", "1000000", "--seed", "2"}, data.Path() / "out.txt");
  run.Release();
  const bool started = run.WaitForOutput("headless autoplay demo");
  unsetenv("TMPDIR");
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(started) << run.Output();
  ASSERT_NE(fs::directory_iterator(temp), fs::directory_iterator()) << "the demo plays on a copy";
  ::kill(run.Pid(), SIGTERM);
  EXPECT_EQ(run.Wait(), 128 + SIGTERM) << run.Output();
  EXPECT_NE(run.Output().find("zentrovan: played "), std::string::npos) << run.Output();
  EXPECT_EQ(fs::directory_iterator(temp), fs::directory_iterator()) << "the copy is removed";
}

}  // namespace
