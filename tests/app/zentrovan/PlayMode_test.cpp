// The zentrovan executable playing the game headless, as a player at a terminal would run it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <regex>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

using Result = TestSupport::CommandResult;

// Runs the game with the test's data folder (the environment is inherited).
Result Play(const std::string& args, const std::string& environment = "") {
  return TestSupport::RunCommand(environment + " " + std::string(ZV_BINARY_DIR) + "/app/zentrovan " + args);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// "art level A, currency C, balls N: list" of the starting line or of the summary.
std::string State(const std::string& output, const std::string& lead) {
  std::smatch m;
  std::regex line(lead + R"(.*art level (\d+), currency (-?\d+)[\s\S]*?balls (\d+): ([\d ]*))");
  if (!std::regex_search(output, m, line)) return "(none)";
  return m[1].str() + "/" + m[2].str() + "/" + m[3].str() + "/" + m[4].str();
}

TEST(ZentrovanPlay, HeadlessAutoplayPrintsProgressAndASummaryAndTheNextRunContinues) {
  TestSupport::TempDataDir data;
  Result first = Play("--headless --seconds 20 --autoplay --seed 11 --progress 5");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_EQ(Count(first.output, " game s/real s\n"), 4) << first.output;
  EXPECT_NE(first.output.find("[   20.0 s] pictures completed"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("played 20.0 s of game time (1200 frames)"), std::string::npos) << first.output;
  EXPECT_EQ(State(first.output, "starting at"), "0/110/1/2") << first.output;
  EXPECT_NE(first.output.find(data.Path().string()), std::string::npos) << "says where it saves";

  // The next run starts where the first one ended.
  Result second = Play("--headless --seconds 5 --seed 12 --progress 0");
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(State(second.output, "starting at"), State(first.output, "  pictures completed"))
      << first.output << second.output;
  EXPECT_EQ(Count(second.output, " game s/real s\n"), 0) << second.output;
}

TEST(ZentrovanPlay, WithoutADisplayItSaysSoAndPlaysTheAutoplayDemo) {
  TestSupport::TempDataDir data;
  Result r = Play("--seed 3", "SDL_VIDEODRIVER=dummy");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("no display available"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("headless autoplay demo of 60 game seconds"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, " game s/real s\n"), 6) << r.output;
  EXPECT_NE(r.output.find("played 60.0 s of game time"), std::string::npos) << r.output;
}

TEST(ZentrovanPlay, LookingForADisplayWhereThereIsNoneMakesNoNoise) {
  TestSupport::TempDataDir data;
  // No display server of any kind and no runtime folder, as on a build machine: SDL probes on its own.
  Result r = Play("--seed 3", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("no display available"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
}

TEST(ZentrovanPlay, BadPlayArguments) {
  TestSupport::TempDataDir data;
  // A bad number gets one short sentence naming the option, the value and what it should be.
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--seconds 0", "--seconds: '0' is not a number from 0.001 to 100000000 (about three years)"},
      {"--seconds -5", "--seconds: '-5' is not a number from 0.001 to 100000000 (about three years)"},
      {"--seconds abc", "--seconds: 'abc' is not a number from 0.001 to 100000000 (about three years)"},
      {"--seconds 1e300", "--seconds: '1e300' is not a number from 0.001 to 100000000 (about three years)"},
      {"--seconds 1 --progress -1", "--progress: '-1' is not a number from 0 to 100000000"},
      {"--seconds 1 --frame-time 1e-30", "--frame-time: '1e-30' is not a number from 0.001 to 1"},
      {"--frames 2.5", "--frames: '2.5' is not a whole number from 0 to 2147483647"},
      {"--seed -3", "--seed: '-3' is not a whole number from 0 to 4294967295"},
      {"--seconds 1 --summary-json ''", "--summary-json: an empty value names nothing"},
      {"--screenshot ''", "--screenshot: an empty value names nothing"},
      {"--frame-log ''", "--frame-log: an empty value names nothing"},
      {"--seconds 1 --assets ''", "--assets: an empty value names nothing"},
      {"--no-such-option", "The following argument was not expected: --no-such-option"},
  };
  for (const Case& c : cases) {
    Result bad = Play(std::string("--headless ") + c.args);
    // Every usage error has the one code the README lists, whatever the parser's own would be.
    EXPECT_EQ(bad.code, 5) << c.args;
    const std::string firstLine = bad.output.substr(0, bad.output.find('\n'));
    EXPECT_EQ(firstLine, c.says) << bad.output;
  }
  // A scene that is not a small regular file is refused at once: nothing waits on a FIFO or reads a
  // device to its end.
  const auto fifo = data.Path() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = data.Path() / "zero.json";
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const auto& [file, kind] : {std::pair{fifo, "a FIFO"}, std::pair{zero, "a device"}}) {
    Result refused = Play("--headless --seconds 1 --scene '" + file.string() + "'");
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find(file.string() + " is " + kind + ", not a file"), std::string::npos)
        << refused.output;
  }
  Result missing = Play("--headless --seconds 1 --scene no_such_scene");
  EXPECT_EQ(missing.code, 1) << missing.output;
  EXPECT_NE(missing.output.find("cannot load the scene 'no_such_scene'"), std::string::npos)
      << missing.output;
}

}  // namespace
