// Every save file the .NET runtime wrote reads into the record its description gives, and a record built
// by the same operations writes those bytes exactly, in all four formats.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

using namespace Korvane::Tools;
using TestSupport::Fixture;

namespace {

// `name` is the stem of the fixture's description file and also becomes the test's name. `build`
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Case {
  const char* name;
  KVSaveObject (*build)();  // the record as the .NET side built it
};
// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failing
// case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Replaces the default {2} with the whole list instead of clearing and refilling it, because the
// binary form also stores the list's capacity and version, and these must come from `balls` alone.
KVSaveObject Level(KVIntList balls) {
  KVLevelData level;
  level.ballNumbers = std::move(balls);
  return level;
}

const Case Cases[] = {
    {"player_default", [] { return KVSaveObject(KVPlayerData{}); }},
    {"settings_default", [] { return KVSaveObject(KVUserSettings{}); }},
    {"settings_vibration1_sound0_music1",
     [] {
       KVUserSettings settings;
       settings.Sound = false;
       return KVSaveObject(settings);
     }},
    {"level_default", [] { return KVSaveObject(KVLevelData{}); }},
    {"level_balls_2_4_8_4",
     [] {
       KVIntList balls;
       // Four adds to an empty list, so the version is 4, as it would be in .NET.
       for (int n : {2, 4, 8, 4}) balls.Add(n);
       return Level(balls);
     }},
    {"level_balls_empty", [] { return Level(KVIntList{}); }},
};

// The extension is both the trace label and the key under "files" in the description, so the two
// spellings must agree.
const std::pair<KVSaveLoadManagerMethods, const char*> Formats[] = {
    {KVSaveLoadManagerMethods::Binary, "bin"},
    {KVSaveLoadManagerMethods::Json, "json"},
    {KVSaveLoadManagerMethods::BinaryEncrypted, "bin.enc"},
    {KVSaveLoadManagerMethods::JsonEncrypted, "json.enc"},
};

// The ordered type keeps the keys as they stand in the file. Plain nlohmann::json sorts them, and
// the text comparison of "fields" would then fail on order alone.
nlohmann::ordered_json Expectation(const std::string& name) {
  const auto bytes = Fixture(name + ".expect.json");
  return nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
}

// Any name other than the first two counts as UserSettings, so a new record type needs its own
// line here.
KVSaveObjectType TypeNamed(const std::string& name) {
  if (name == "KVPlayerData") return KVSaveObjectType::PlayerData;
  if (name == "KVLevelData") return KVSaveObjectType::LevelData;
  return KVSaveObjectType::UserSettings;
}

std::string CompactJson(const KVSaveObject& object) {
  std::string text;
  KVJsonRecord::Write(object, text);
  return text;
}

class SaveFixture : public testing::TestWithParam<Case> {};

TEST_P(SaveFixture, EveryFormatReadsIntoTheDescribedRecord) {
  const Case& c = GetParam();
  const nlohmann::ordered_json expect = Expectation(c.name);
  const KVSaveObjectType type = TypeNamed(expect["record"]);
  Platform::LogCapture quiet;
  for (const auto& [method, extension] : Formats) {
    SCOPED_TRACE(extension);
    // The pass phrase comes from the description and is handed to the plain formats as well, which
    // keeps one loop for all four.
    auto loader = CreateSaveLoadMethod(method, expect["passphrase"].get<std::string>());
    const auto bytes = Fixture(expect["files"][extension].get<std::string>());
    const std::optional<KVSaveObject> object = loader->Load(type, bytes);
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(TypeOf(*object), type);
    EXPECT_EQ(CompactJson(*object), expect["fields"].dump());

    // Capacity, version and spare slots are compared for the binary formats only, and only where
    // the description lists them.
    if (expect.contains("ballNumbersBinary") &&
        (method == KVSaveLoadManagerMethods::Binary || method == KVSaveLoadManagerMethods::BinaryEncrypted)) {
      const auto& stored = expect["ballNumbersBinary"];
      const KVIntList& balls = std::get<KVLevelData>(*object).ballNumbers;
      EXPECT_EQ(balls.Count(), stored["size"].get<int>());
      EXPECT_EQ(balls.Capacity(), stored["capacity"].get<int>());
      EXPECT_EQ(balls.Version(), stored["version"].get<int>());
      // Storage covers the spare slots beyond Count() too, so what is left in unused slots is part
      // of the comparison.
      EXPECT_EQ(std::vector<std::int32_t>(balls.Storage().begin(), balls.Storage().end()),
                stored["items"].get<std::vector<std::int32_t>>());
    }
  }
}

TEST_P(SaveFixture, TheBuiltRecordWritesTheFixtureBytesInEveryFormat) {
  const Case& c = GetParam();
  const nlohmann::ordered_json expect = Expectation(c.name);
  const KVSaveObject record = c.build();
  Platform::LogCapture quiet;
  for (const auto& [method, extension] : Formats) {
    SCOPED_TRACE(extension);
    auto writer = CreateSaveLoadMethod(method, expect["passphrase"].get<std::string>());
    KVSaveBytes bytes;
    writer->Save(record, bytes);
    // Equal bytes for the encrypted formats require that encrypting the same record with the same
    // phrase gives the same result each time; a random salt or initialisation vector would fail
    // here.
    EXPECT_EQ(bytes, Fixture(expect["files"][extension].get<std::string>()));
  }
}

TEST_P(SaveFixture, ALoadedRecordSavesBackByteIdentical) {
  const Case& c = GetParam();
  const nlohmann::ordered_json expect = Expectation(c.name);
  Platform::LogCapture quiet;
  for (const auto& [method, extension] : Formats) {
    SCOPED_TRACE(extension);
    // No pass phrase is given, so this passes only while the encrypted fixtures use the default
    // one.
    auto m = CreateSaveLoadMethod(method);
    const auto original = Fixture(expect["files"][extension].get<std::string>());
    const auto object = m->Load(TypeNamed(expect["record"]), original);
    ASSERT_TRUE(object.has_value());
    KVSaveBytes again;
    m->Save(*object, again);
    EXPECT_EQ(again, original);
  }
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique,
// which binds the names in Cases.
INSTANTIATE_TEST_SUITE_P(DotNetFiles, SaveFixture, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(SaveFormats, ALoadedListKeepsItsCapacityAndVersionThroughGameOperations) {
  // The default record's {2}, then a merge of two 4s as the game does it: the bytes must be what
  // the .NET list would hold after the same operations.
  KVLevelData level;
  level.ballNumbers.Add(4);
  level.ballNumbers.Add(4);  // {2,4,4}: capacity 4, version 3
  // Each Remove takes out the first 4, moves the later values down and counts as one version:
  // {2,4,4} becomes {2,4}, then {2} at version 5.
  level.ballNumbers.Remove(4);
  level.ballNumbers.Remove(4);
  level.ballNumbers.Add(8);  // {2,8}: version 6, slots 2 and 3 cleared
  KVSaveBytes bytes;
  KVSaveLoadManagerMethodBinary().Save(level, bytes);
  const KVLevelData back =
      std::get<KVLevelData>(*KVSaveLoadManagerMethodBinary().Load(KVSaveObjectType::LevelData, bytes));
  EXPECT_EQ(back.ballNumbers.Version(), 6);
  EXPECT_EQ(back.ballNumbers.Capacity(), 4);
  EXPECT_EQ(std::vector<std::int32_t>(back.ballNumbers.Storage().begin(), back.ballNumbers.Storage().end()),
            (std::vector<std::int32_t>{2, 8, 0, 0}));
  ASSERT_EQ(bytes.size(), 635u);
}

TEST(SaveFormats, EncryptedFilesAreWholeBlocksOfCiphertextOnly) {
  for (std::size_t balls : {0u, 3u, 4u, 5u, 12u}) {
    KVLevelData level;
    // Drops the default {2}, so the list holds exactly `balls` values.
    level.ballNumbers = {};
    for (std::size_t i = 0; i < balls; ++i) level.ballNumbers.Add(2);
    KVSaveBytes plain, cipher;
    KVSaveLoadManagerMethodBinary().Save(level, plain);
    KVSaveLoadManagerMethodBinaryEncrypted().Save(level, cipher);
    // Padding adds at least one byte. Three balls take 635 bytes, so 16 * (39 + 1) = 640; a plain
    // size of exactly 640 would grow to 656. Any header before the ciphertext would break the
    // equality.
    EXPECT_EQ(cipher.size(), 16 * (plain.size() / 16 + 1));
  }
}

}  // namespace
