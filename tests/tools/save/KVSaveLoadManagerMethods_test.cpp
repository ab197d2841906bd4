// JSON reading rules, decryption failures and their log lines, and what the methods log.

#include "tools/save/KVSaveLoadManagerMethods.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/TempDataDir.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveFormatError.h"

using namespace Korvane::Tools;
using Platform::LogCapture;
using Platform::LogLevel;
using TestSupport::Bytes;
using TestSupport::Fixture;

namespace {

TEST(JsonMethod, ReadsTolerantTextButRefusesWrongTypes) {
  struct Text {
    const char* text;
    KVSaveObjectType type;
    const char* error;  // nullptr when it reads
  };
  // Unknown keys such as "extra" are let through, but a key that belongs to another record, such
  // as Vibration in player data, is refused. 3000000000 is an integer above 2147483647, so it gets
  // a range message and not the type message.
  const Text cases[] = {
      {"\xEF\xBB\xBF{ \"currency\" : 7 }\n", KVSaveObjectType::PlayerData, nullptr},
      {"{\"currency\":5,\"extra\":1}", KVSaveObjectType::PlayerData, nullptr},
      {"{}", KVSaveObjectType::LevelData, nullptr},
      {"{\"ballNumbers\":null}", KVSaveObjectType::LevelData, nullptr},
      {"{\"currency\":\"110\"}", KVSaveObjectType::PlayerData, "not an integer"},
      {"{\"currency\":1.5}", KVSaveObjectType::PlayerData, "not an integer"},
      {"{\"currency\":3000000000}", KVSaveObjectType::PlayerData, "outside the 32-bit range"},
      {"{\"Sound\":1}", KVSaveObjectType::UserSettings, "not true or false"},
      {"{\"ballNumbers\":[1,\"x\"]}", KVSaveObjectType::LevelData, "not an integer"},
      {"{\"Vibration\":true}", KVSaveObjectType::PlayerData, "holds another record"},
      {"[1,2]", KVSaveObjectType::PlayerData, "expected an object"},
      {"{\"currency\":1", KVSaveObjectType::PlayerData, "parse error"},
      {"", KVSaveObjectType::PlayerData, "parse error"},
  };
  KVSaveLoadManagerMethodJson json;
  // The JSON method logs the text it loads, and this takes those lines.
  LogCapture quiet;
  for (const Text& c : cases) {
    SCOPED_TRACE(c.text);
    if (!c.error) {
      EXPECT_NO_THROW(json.Load(c.type, Bytes(c.text)));
      continue;
    }
    try {
      json.Load(c.type, Bytes(c.text));
      // Reached when Load returns normally. It records a failure without leaving the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "read without error";
    } catch (const KVSaveFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

// Both limits are tested on the raw text, so the record type makes no difference and GuessType
// refuses the same texts. The last check puts 40 brackets and an escaped quote inside a string: a
// depth count that ended the string at that quote, or counted those brackets, would go wrong.
TEST(JsonMethod, DeepNestingAndOversizeTextAreRefusedBeforeParsing) {
  struct Case {
    std::string text;
    const char* error;
  };
  // The first text opens nine levels, one more than allowed, and closes them properly. The second
  // opens 16777216 and closes none, yet must fail for its depth and not as a parse error. The
  // third is valid JSON whose padding alone equals the size limit, so the characters around it
  // push it over.
  const Case cases[] = {
      {std::string(KVJsonRecord::MaxDepth + 1, '[') + std::string(KVJsonRecord::MaxDepth + 1, ']'),
       "nested deeper than 8"},
      {std::string(16u << 20, '['), "nested deeper"},
      {"{\"ballNumbers\":[" + std::string(KVSaveFile::MaxSaveSize, ' ') + "]}", "more than a save holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    for (auto type : {KVSaveObjectType::LevelData, KVSaveObjectType::IntList}) {
      try {
        KVJsonRecord::Read(type, c.text);
        ADD_FAILURE() << "read";
      } catch (const KVSaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
    }
    EXPECT_THROW(KVJsonRecord::GuessType(c.text), KVSaveFormatError);
  }
  // Brackets inside strings are text, not nesting.
  EXPECT_NO_THROW(KVJsonRecord::Read(KVSaveObjectType::PlayerData,
                                     "{\"note\":\"" + std::string(40, '[') + "\\\"\",\"currency\":3}"));
}

TEST(JsonMethod, MissingKeysKeepTheDefaultsAndAReadListGrowsLikeDotNet) {
  KVSaveLoadManagerMethodJson json;
  LogCapture quiet;
  // Only ArtLevel is in the text, so the ball list must keep its default single 2. std::get throws
  // if Load gave another record type.
  const auto level =
      std::get<KVLevelData>(*json.Load(KVSaveObjectType::LevelData, Bytes("{\"ArtLevel\":3}")));
  EXPECT_EQ(level.ArtLevel, 3);
  EXPECT_EQ(level.ballNumbers.ToVector(), std::vector<std::int32_t>{2});
  // A list read from JSON is built by adding, so converting to binary gives the .NET bytes.
  const auto balls = json.Load(KVSaveObjectType::LevelData, Fixture("level_balls_2_4_8_4.json"));
  // Compared with stored bytes rather than read back, because a list with the same balls but
  // written differently would pass a round trip.
  KVSaveBytes binary;
  KVSaveLoadManagerMethodBinary().Save(*balls, binary);
  EXPECT_EQ(binary, Fixture("level_balls_2_4_8_4.bin"));
}

TEST(JsonMethod, LogsTheTypeNameOnSaveAndTheTextOnLoadWhileTheOthersStaySilent) {
  LogCapture log;
  KVSaveBytes bytes;
  KVSaveLoadManagerMethodJson json;
  json.Save(KVUserSettings{}, bytes);
  json.Load(KVSaveObjectType::UserSettings, bytes);
  // One line from the save and one from the load, in that order.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "KVUserSettings");
  // Pins the key order and the compact form as well as the defaults, which are all true.
  EXPECT_EQ(log.Entries()[1].message, "{\"Vibration\":true,\"Sound\":true,\"Music\":true}");
  // A byte-order mark is recognised as the encoding's, so the logged text starts at the brace.
  log.Clear();
  json.Load(KVSaveObjectType::PlayerData, Bytes("\xEF\xBB\xBF{\"currency\":7}"));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "{\"currency\":7}");
  log.Clear();
  // Each of the other methods does a full save and load, and a single line from any of them fails
  // the test.
  for (auto method : {KVSaveLoadManagerMethods::Binary, KVSaveLoadManagerMethods::BinaryEncrypted,
                      KVSaveLoadManagerMethods::JsonEncrypted}) {
    auto m = CreateSaveLoadMethod(method);
    KVSaveBytes file;
    m->Save(KVLevelData{}, file);
    m->Load(KVSaveObjectType::LevelData, file);
  }
  EXPECT_TRUE(log.Entries().empty());
}

TEST(EncryptedMethods, UndecryptableFilesGiveNothingAndTheErrorLineWithoutThePassPhrase) {
  struct Undecryptable {
    const char* what;
    KVSaveLoadManagerMethods method;
    const char* key;
    const char* file;
  };
  // Two ways to fail: a file encrypted under another pass phrase, and a file that was not
  // encrypted at all. One file is a level although player data is asked for, which doesn't matter
  // because decryption fails before the record is read.
  const Undecryptable cases[] = {
      {"wrong pass phrase", KVSaveLoadManagerMethods::JsonEncrypted, "orangeTreePlum",
       "player_default.json.enc"},
      {"wrong pass phrase", KVSaveLoadManagerMethods::BinaryEncrypted, "orangeTreePlum",
       "level_default.bin.enc"},
      {"a plain binary file", KVSaveLoadManagerMethods::BinaryEncrypted, "plumTreeOrange",
       "player_default.bin"},
      {"a plain JSON file", KVSaveLoadManagerMethods::JsonEncrypted, "plumTreeOrange", "player_default.json"},
  };
  for (const Undecryptable& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto m = CreateSaveLoadMethod(c.method, c.key);
    // Failed decryption comes back as an empty optional and not as an exception, so callers must
    // check the result.
    EXPECT_FALSE(m->Load(KVSaveObjectType::PlayerData, Fixture(c.file)).has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // rfind from position 0 can match at the very start alone, so this is a starts-with test.
    EXPECT_EQ(log.Entries()[0].message.rfind("[KVSaveLoadManager] Encryption key error: ", 0), 0u);
    // Neither the phrase that was tried nor the one the other cases use may reach the log.
    EXPECT_FALSE(log.Contains(c.key));
    EXPECT_FALSE(log.Contains("plumTreeOrange"));
  }
}

// Key is a plain member read at every Save and Load, so one object can change phrase between
// files. It keeps nothing from the earlier key: putting the default back makes the first file
// readable again.
TEST(EncryptedMethods, AChangedPassPhraseTakesEffectForTheNextFile) {
  KVSaveLoadManagerMethodBinaryEncrypted m;
  LogCapture quiet;
  KVSaveBytes underDefault;
  m.Save(KVPlayerData{}, underDefault);
  m.Key = "a new setting";
  KVSaveBytes underNew;
  m.Save(KVPlayerData{}, underNew);
  EXPECT_NE(underDefault, underNew);
  // The file written before the change no longer opens, though the same object wrote it.
  EXPECT_FALSE(m.Load(KVSaveObjectType::PlayerData, underDefault).has_value());
  EXPECT_TRUE(m.Load(KVSaveObjectType::PlayerData, underNew).has_value());
  m.Key = std::string(KVSaveLoadManagerEncrypter::DefaultKey);
  EXPECT_TRUE(m.Load(KVSaveObjectType::PlayerData, underDefault).has_value());
}

// The plain methods throw KVSaveFormatError for bytes of the wrong format, while the encrypted
// ones return nothing when decryption fails. Callers have to handle both.
TEST(SaveMethods, AFileOfTheOtherFormatIsAFormatErrorNotADecryptionFailure) {
  LogCapture log;
  EXPECT_THROW(
      KVSaveLoadManagerMethodBinary().Load(KVSaveObjectType::PlayerData, Fixture("player_default.json")),
      KVSaveFormatError);
  EXPECT_THROW(
      KVSaveLoadManagerMethodJson().Load(KVSaveObjectType::PlayerData, Fixture("player_default.bin")),
      KVSaveFormatError);
  EXPECT_FALSE(log.Contains("Encryption key error"));
}

// Case is ignored and the dash is optional, so command-style and enum-style names both work. An
// unknown name gives nullopt and not a default method.
TEST(SaveMethods, NamesParseInBothSpellings) {
  EXPECT_EQ(ParseMethodName("binary-encrypted"), KVSaveLoadManagerMethods::BinaryEncrypted);
  EXPECT_EQ(ParseMethodName("JsonEncrypted"), KVSaveLoadManagerMethods::JsonEncrypted);
  EXPECT_EQ(ParseMethodName("BINARY"), KVSaveLoadManagerMethods::Binary);
  EXPECT_EQ(ParseMethodName("xml"), std::nullopt);
}

}  // namespace
