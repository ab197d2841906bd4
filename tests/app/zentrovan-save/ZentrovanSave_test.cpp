// The zentrovan-save tool, driven as players and support would run it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempDataDir.h"

namespace fs = std::filesystem;
using TestSupport::Fixture;
using TestSupport::ReadBytes;
using TestSupport::TempDataDir;
using TestSupport::WriteBytes;

namespace {

// What one call of the tool left behind; exit is -1 when the shell did not end normally.
struct ToolRun {
  int exit;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a failed launch shows up in the
// expectations, not here.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the built tool through the shell with both streams sent to files, then reads and removes
// them. The arguments go in as shell text, so a caller must quote paths itself.
ToolRun Tool(const std::string& args) {
  const fs::path dir = fs::temp_directory_path();
  // The process number keeps test processes running side by side apart; calls within one process
  // reuse the names, so they must follow one another.
  const std::string tag = std::to_string(::getpid());
  const fs::path out = dir / ("zv-save-out-" + tag), err = dir / ("zv-save-err-" + tag);
  const std::string command = std::string("'") + ZV_BINARY_DIR + "/app/zentrovan-save' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

// The quotes are part of the result, which is meant for a command line and not for opening the
// file.
std::string FixturePath(const std::string& name) {
  return std::string("'") + ZV_FIXTURES_DIR + "/saves/" + name + "'";
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(ZentrovanSave, DumpPrintsTheRecordOfEveryFormatAsCompactJson) {
  for (const char* name :
       {"player_default", "settings_vibration1_sound0_music1", "level_balls_2_4_8_4", "level_balls_empty"}) {
    const std::string json = Text(Fixture(std::string(name) + ".json"));
    for (const char* extension : {".bin", ".json", ".bin.enc", ".json.enc"}) {
      SCOPED_TRACE(std::string(name) + extension);
      const ToolRun run = Tool("dump " + FixturePath(name + std::string(extension)));
      EXPECT_EQ(run.exit, 0) << run.err;
      // The fixture ends without a newline; the tool adds one.
      EXPECT_EQ(run.out, json + "\n");
    }
  }
}

// A folder dump is one JSON object keyed by file name. The level file is not written here, and the
// expected text has no entry for it.
TEST(ZentrovanSave, DumpOfAFolderPrintsEachGameFileByName) {
  TempDataDir data;
  WriteBytes(data.SaveFolder() / "ZentrovanPlayerData", Fixture("player_default.bin"));
  WriteBytes(data.SaveFolder() / "ZentrovanUserSettings", Fixture("settings_default.bin"));
  const std::string expected =
      "{\"ZentrovanPlayerData\":{\"currency\":110},"
      "\"ZentrovanUserSettings\":{\"Vibration\":true,\"Sound\":true,\"Music\":true}}\n";
  EXPECT_EQ(Tool("dump '" + data.Path().string() + "'").out, expected);  // the data folder
  EXPECT_EQ(Tool("dump '" + data.SaveFolder().string() + "'").out, expected);
  EXPECT_EQ(Tool("dump").out, expected);  // the game's own folder
}

// Covers a wrong pass phrase, a wrong format and a missing path; all must exit with 1.
TEST(ZentrovanSave, UnreadableInputFailsWithTheFileNamedAndThePassPhraseUnshown) {
  const ToolRun wrongKey = Tool("dump " + FixturePath("level_default.bin.enc") + " --key hunter2secret");
  EXPECT_EQ(wrongKey.exit, 1);
  EXPECT_NE(wrongKey.err.find("level_default.bin.enc"), std::string::npos);
  EXPECT_NE(wrongKey.err.find("cannot be decrypted"), std::string::npos);
  // Both streams are searched, since the phrase must not leak through an error message or the
  // output.
  EXPECT_EQ((wrongKey.out + wrongKey.err).find("hunter2secret"), std::string::npos);

  // The format is forced, so a binary record goes to the JSON parser and fails there.
  const ToolRun wrongFormat = Tool("dump " + FixturePath("player_default.bin") + " --format json");
  EXPECT_EQ(wrongFormat.exit, 1);
  EXPECT_NE(wrongFormat.err.find("parse error"), std::string::npos);

  EXPECT_EQ(Tool("dump /no/such/save").exit, 1);
}

// One output path goes through three conversions: a new file, a refused overwrite and a forced
// one.
TEST(ZentrovanSave, ConvertWritesTheExactFormatAndKeepsExistingFilesUnlessForced) {
  TempDataDir data;
  const fs::path out = data.Path() / "settings.json.enc";
  const ToolRun run = Tool("convert " + FixturePath("settings_vibration1_sound0_music1.bin") + " '" +
                           out.string() + "' --to json-encrypted");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(ReadBytes(out), Fixture("settings_vibration1_sound0_music1.json.enc"));
  // No swap file may remain beside the finished output.
  EXPECT_FALSE(fs::exists(out.string() + ".swap"));

  EXPECT_EQ(Tool("convert " + FixturePath("player_default.bin") + " '" + out.string() + "' --to json").exit,
            1);
  // The refused conversion must leave the earlier bytes untouched, not merely report failure.
  EXPECT_EQ(ReadBytes(out), Fixture("settings_vibration1_sound0_music1.json.enc"));

  // The forced run also changes the record, format and pass phrase, so the dump below succeeds
  // only if all of them took effect.
  ASSERT_EQ(Tool("convert " + FixturePath("level_balls_2_4_8_4.json") + " '" + out.string() +
                 "' --to binary-encrypted --to-key other --force")
                .exit,
            0);
  EXPECT_EQ(Tool("dump '" + out.string() + "' --key other").out,
            Text(Fixture("level_balls_2_4_8_4.json")) + "\n");
}

// Goes from a healthy folder to damaged and misplaced records, then to intact records in formats
// the game does not read.
TEST(ZentrovanSave, VerifyReportsEachFileAndFailsOnAnyTheGameCannotRead) {
  TempDataDir data;
  WriteBytes(data.SaveFolder() / "ZentrovanPlayerData", Fixture("player_default.bin"));
  WriteBytes(data.SaveFolder() / "ZentrovanLevelData", Fixture("level_default.bin"));
  ToolRun run = Tool("verify '" + data.Path().string() + "'");
  // A missing file is reported but does not fail the check: only two of the three files exist
  // here.
  EXPECT_EQ(run.exit, 0) << run.out;
  EXPECT_NE(run.out.find("ZentrovanPlayerData: ok (binary, KVPlayerData"), std::string::npos);
  EXPECT_NE(run.out.find("ZentrovanUserSettings: missing"), std::string::npos);

  auto truncated = Fixture("level_default.bin");
  // Cuts the record short so that the reader runs out of bytes inside it.
  truncated.resize(200);
  WriteBytes(data.SaveFolder() / "ZentrovanLevelData", truncated);
  // An intact record under the wrong name: it parses, but its type is not the one the settings
  // file must hold.
  WriteBytes(data.SaveFolder() / "ZentrovanUserSettings", Fixture("player_default.bin"));
  run = Tool("verify '" + data.Path().string() + "'");
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.out.find("ZentrovanLevelData: UNREADABLE: binary save: stream ends"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ZentrovanUserSettings: UNREADABLE by the game: holds a KVPlayerData"),
            std::string::npos);
  // The player file from the first half is still there and counts as the one ok.
  EXPECT_NE(run.out.find("1 ok, 0 missing, 2 not read by the game"), std::string::npos);

  // The game reads binary records only: one in any other format is a file it starts afresh from.
  for (const char* extension : {".json", ".json.enc", ".bin.enc"}) {
    SCOPED_TRACE(extension);
    // All three files are replaced on each pass, so nothing from the steps above is left in the
    // tally of 0, 0 and 3.
    WriteBytes(data.SaveFolder() / "ZentrovanPlayerData", Fixture(std::string("player_default") + extension));
    WriteBytes(data.SaveFolder() / "ZentrovanLevelData", Fixture(std::string("level_default") + extension));
    WriteBytes(data.SaveFolder() / "ZentrovanUserSettings",
               Fixture(std::string("settings_default") + extension));
    run = Tool("verify '" + data.Path().string() + "'");
    EXPECT_EQ(run.exit, 1) << run.out;
    const std::string format = std::string(extension) == ".json"       ? "json"
                               : std::string(extension) == ".json.enc" ? "json-encrypted"
                                                                       : "binary-encrypted";
    EXPECT_NE(
        run.out.find("ZentrovanLevelData: NOT READ by the game: it is " + format + ", the game reads binary"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("0 ok, 0 missing, 3 not read by the game"), std::string::npos) << run.out;
  }
}

// Even with --force the tool may replace only files. A FIFO without a peer would block a plain
// open, so a tool that tried one would hang this test.
TEST(ZentrovanSave, NamesThatAreNotFilesAreRefusedWithoutWaitingOrWriting) {
  TempDataDir data;
  const fs::path place = data.Path() / "targets";
  const fs::path folder = place / "a folder";
  fs::create_directories(folder / "inside");
  const fs::path fifo = place / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& target : {folder, fifo}) {
    SCOPED_TRACE(target.string());
    const ToolRun run =
        Tool("convert " + FixturePath("player_default.bin") + " '" + target.string() + "' --to json --force");
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("not a file; nothing written"), std::string::npos) << run.err;
  }
  // The folder must keep its contents, which rules out its having been removed and made again.
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  // The iterator does not descend, so the two entries are the folder and the FIFO; a leftover
  // temporary file would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 2)
      << "nothing moved aside or written beside them";

  // A key file must be a small regular file: a FIFO is not waited on, /dev/zero not read forever.
  for (const std::string& keyFile : {fifo.string(), std::string("/dev/zero"), folder.string()}) {
    SCOPED_TRACE(keyFile);
    const ToolRun run =
        Tool("dump " + FixturePath("player_default.bin.enc") + " --key-file '" + keyFile + "'");
    EXPECT_EQ(run.exit, 1);
    // The message must name the key file, not the save being dumped.
    EXPECT_NE(run.err.find("cannot read a pass phrase: " + keyFile), std::string::npos) << run.err;
  }
}

// Two departures from a plain record: an unknown key is tolerated with a notice, an undecodable
// name is fatal.
TEST(ZentrovanSave, WhatTheRuntimeReadsDifferentlyIsSaid) {
  TempDataDir data;
  // A key the record does not have is read past, as the runtime's reader does, and said.
  const fs::path json = data.Path() / "ZentrovanPlayerData";
  WriteBytes(json, TestSupport::Bytes(R"({"currency":12,"bonus":3})"));
  ToolRun run = Tool("dump '" + json.string() + "'");
  EXPECT_EQ(run.exit, 0);
  // The notice goes to the error stream, so the output stays pure JSON without the dropped key.
  EXPECT_EQ(run.out, "{\"currency\":12}\n");
  EXPECT_NE(run.err.find("key \"bonus\" names no field of KVPlayerData; it is ignored"), std::string::npos)
      << run.err;

  // A library name that is not UTF-8 cannot be loaded by the runtime, so the file is refused.
  std::vector<std::uint8_t> bytes = Fixture("player_default.bin");
  const std::string version = "Version=";
  // Finds the first library name's version text. Overwriting its V with 0xC0, a byte that never
  // occurs in UTF-8, keeps the length the same, so only the encoding is wrong.
  auto at = std::search(bytes.begin(), bytes.end(), version.begin(), version.end());
  ASSERT_NE(at, bytes.end());
  *at = 0xC0;
  const fs::path binary = data.Path() / "mutant";
  WriteBytes(binary, bytes);
  run = Tool("dump '" + binary.string() + "'");
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("has a name that is not valid UTF-8"), std::string::npos) << run.err;
}

// Usage errors exit with 2, which sets them apart from the 1 given for input that cannot be read.
TEST(ZentrovanSave, HelpAndUsageErrors) {
  const ToolRun help = Tool("--help");
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("verify"), std::string::npos);
  EXPECT_EQ(Tool("").exit, 2);
  EXPECT_EQ(Tool("dump --format xml x").exit, 2);
  // One path is too few, as convert needs both an input and an output.
  EXPECT_EQ(Tool("convert a").exit, 2);
  const ToolRun unknown = Tool("nosuch");
  EXPECT_EQ(unknown.exit, 2);
  EXPECT_NE(unknown.err.find("unknown command \"nosuch\""), std::string::npos) << unknown.err;
}

}  // namespace
