// The zentrovan executable, run as a player or a script would.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

using Result = TestSupport::CommandResult;

Result RunZentrovan(const std::string& args) {
  return TestSupport::RunCommand(std::string(ZV_BINARY_DIR) + "/app/zentrovan " + args);
}

TEST(ZentrovanApp, HeadlessRunPrintsOneLineSummary) {
  TestSupport::TempDataDir data;  // never the player's own folder, nor one another test holds
  Result r = RunZentrovan("--headless --frames 30 --seed 7");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("30 frames, 0.500 s of game time"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("seed 7"), std::string::npos) << r.output;
}

TEST(ZentrovanApp, SceneThatCannotLoadFailsWithAClearMessage) {
  TestSupport::TempDataDir data;  // never the player's own folder, nor one another test holds
  const std::filesystem::path& dir = data.Path();  // a fixed /tmp name would be shared with other runs
  std::ofstream(dir / "broken.json")
      << R"({"objects": [{"components": [{"type": "Camera", "fieldOfView": "wide"}]}]})";
  Result r = RunZentrovan("--headless --frames 1 --scene " + (dir / "broken.json").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("objects[0].components[0].fieldOfView: expected a number"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("cannot load the scene"), std::string::npos) << r.output;
  Result missing = RunZentrovan("--headless --scene no_such_scene");
  EXPECT_EQ(missing.code, 1);
}

TEST(ZentrovanApp, HelpAndBadArguments) {
  TestSupport::TempDataDir data;  // never the player's own folder, nor one another test holds
  EXPECT_EQ(RunZentrovan("--help").code, 0);
  EXPECT_NE(RunZentrovan("--frames minus").code, 0);
  EXPECT_NE(RunZentrovan("--headless --assets /no/such/folder").code, 0);
}

}  // namespace
