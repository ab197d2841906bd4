// --summary-json: the summary a headless run prints, also written as one JSON object that scripts
// parse, for the ball game and for the arena.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/ChildRun.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

using Result = TestSupport::CommandResult;

// The arguments go in as written after one space, so a caller whose path needs quoting puts the
// quotes into args itself, as the link test below does.
Result Play(const std::string& args) {
  return TestSupport::RunCommand(std::string(ZV_BINARY_DIR) + "/app/zentrovan " + args);
}

// With exceptions off, a missing, empty or malformed file gives a discarded value instead of a
// throw. It is not an object, so callers check is_object() before they read any field.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The first number after `lead` in the printed output, or -1.
long Printed(const std::string& output, const std::string& lead) {
  std::smatch m;
  // The lead is regular-expression source, not literal text, so a caller can step over earlier
  // numbers on the same line. With "  shots fired \d+, hits" the line "  shots fired 12, hits 5"
  // gives 5.
  if (!std::regex_search(output, m, std::regex(lead + R"(\s*(-?\d+))"))) return -1;
  return std::stol(m[1].str());
}

TEST(ZentrovanSummaryJson, TheBallGameWritesThePrintedSummary) {
  TestSupport::TempDataDir data;
  const auto file = data.Path() / "summary.json";
  Result r = Play("--headless --seconds 10 --autoplay --seed 5 --progress 0 --summary-json " + file.string());
  ASSERT_EQ(r.code, 0) << r.output;
  nlohmann::json s = ReadJson(file);
  ASSERT_TRUE(s.is_object()) << "not one JSON object";
  EXPECT_DOUBLE_EQ(s.value("seconds", 0.0), 10.0);
  EXPECT_EQ(s.value("artLevel", -1), Printed(r.output, "art level"));
  // Currency comes third on its line, so the lead has to consume the two numbers before it.
  EXPECT_EQ(s.value("currency", -1),
            Printed(r.output, "  pictures completed \\d+, art level \\d+, currency"));
  EXPECT_EQ(s.value("picturesCompleted", -1), Printed(r.output, "  pictures completed"));
  // Indexing a non-const object with an absent key inserts null, so a summary without "balls"
  // stops at this check.
  ASSERT_TRUE(s["balls"].is_array());
  EXPECT_EQ(static_cast<long>(s["balls"].size()), Printed(r.output, "  balls"));
  // value() throws on anything but an object, so this has to hold before the two reads below.
  ASSERT_TRUE(s["purchases"].is_object());
  EXPECT_EQ(s["purchases"].value("addBall", -1), Printed(r.output, "add ball"));
  EXPECT_EQ(s["purchases"].value("merge", -1), Printed(r.output, "merge"));
  // Written by a rename: no temporary file is left beside it.
  int files = 0;
  // Matching by prefix also counts a leftover such as summary.json.tmp.123, while the other things
  // in the data folder are ignored. The summary itself accounts for the one expected.
  for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
    files += entry.path().filename().string().rfind("summary.json", 0) == 0 ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(ZentrovanSummaryJson, TheArenaWritesThePrintedSummary) {
  TestSupport::TempDataDir data;
  const auto file = data.Path() / "arena.json";
  Result r = Play("--scene arena --headless --seconds 8 --autoplay --seed 3 --progress 4 --summary-json " +
                  file.string());
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("[    4.0 s] player health"), std::string::npos) << r.output;
  nlohmann::json s = ReadJson(file);
  ASSERT_TRUE(s.is_object()) << "not one JSON object";
  EXPECT_DOUBLE_EQ(s.value("seconds", 0.0), 8.0);
  // Eight seconds need not settle the round, so "none" is as good an answer as a win or a loss.
  const std::string result = s.value("result", "");
  EXPECT_TRUE(result == "won" || result == "lost" || result == "none") << result;
  EXPECT_EQ(s.value("playerHealth", -1), Printed(r.output, "  player health"));
  EXPECT_EQ(s.value("enemiesDefeated", -1), Printed(r.output, "enemies defeated"));
  // The total is the second number of the pair: "enemies defeated 2 of 10" gives 2 to the check
  // above and 10 to this one.
  EXPECT_EQ(s.value("enemies", -1), Printed(r.output, "enemies defeated \\d+ of"));
  EXPECT_EQ(s.value("shotsFired", -1), Printed(r.output, "shots fired"));
  EXPECT_EQ(s.value("hits", -1), Printed(r.output, "  shots fired \\d+, hits"));
  EXPECT_GT(s.value("shotsFired", 0), 0) << "the scripted player fires";
  EXPECT_EQ(s.value("wave", -1), Printed(r.output, "waves reached"));
  EXPECT_EQ(s.value("score", -1), Printed(r.output, "; score"));
}

TEST(ZentrovanSummaryJson, AnUnwritableFileIsAnErrorAndTheSummaryStillPrints) {
  TestSupport::TempDataDir data;
  // The parent folder is never created, so neither the summary nor a temporary file beside it can
  // be opened. The run still has to play to its end and print, and only the exit code turns to 1.
  const auto file = data.Path() / "no-such-folder" / "summary.json";
  Result r = Play("--headless --seconds 1 --seed 5 --progress 0 --summary-json " + file.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("the summary was not written"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("played 1.0 s of game time"), std::string::npos) << r.output;
}

// Only a regular file or a new name is written: whatever else is at the name stays, and a link planted
// where the temporary file goes is never written through.
TEST(ZentrovanSummaryJson, OnlyARegularFileOrANewNameIsWritten) {
  TestSupport::TempDataDir data;
  const auto fifo = data.Path() / "fifo";
  // Opening a FIFO for writing blocks until a reader comes, and there is none here, so a run that
  // simply opened the name would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto folder = data.Path() / "folder";
  std::filesystem::create_directory(folder);
  const auto link = data.Path() / "link";
  // The link dangles on purpose: a check that follows links would take the name for a new one, and
  // writing through it would create "elsewhere", which is looked for below.
  std::filesystem::create_symlink(data.Path() / "elsewhere", link);
  for (const auto& target : {fifo, folder, link}) {
    Result r = Play("--headless --seconds 1 --seed 5 --progress 0 --summary-json '" + target.string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(target.string() + " is not a regular file; it is left as it is"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("played 1.0 s of game time"), std::string::npos) << "the summary still prints";
  }
  // A rename over the name would have left a regular file here, so the type is checked and not
  // just that something exists.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "elsewhere"));

  const auto summary = data.Path() / "summary.json";
  const auto victim = data.Path() / "victim";
  { std::ofstream(victim) << "keep"; }
  // The child's process id is part of its temporary file's name, so the link can only be planted
  // once the child exists and before Release() lets it go on.
  TestSupport::ChildRun run(
      std::string(ZV_BINARY_DIR) + "/app/zentrovan",
      {"--headless", "--seconds", "1", "--seed", "5", "--summary-json", summary.string()},
      data.Path() / "out.txt");
  std::filesystem::create_symlink(victim, summary.string() + ".tmp." + std::to_string(run.Pid()));
  run.Release();
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  // Leaving the link alone is not enough: the summary must still arrive under its own name, with
  // exit code 0.
  EXPECT_TRUE(ReadJson(summary).is_object());
  // Output written through the link would have replaced the word stored here.
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep") << "the planted link was not followed";
}

}  // namespace
