// The binary reader reads the format generally but safely: records in any order or inline, every
// reference resolved, every length checked, nothing but the three records and the integer list admitted.

#include "tools/save/KVBinaryStream.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempDataDir.h"
#include "tools/save/KVSaveFormatError.h"

using namespace Korvane::Tools;
using Bytes = std::vector<std::uint8_t>;
using TestSupport::Fixture;

namespace {

// Offsets of the records in level_default.bin (see the fixture's annotated bytes).
constexpr std::size_t RootStart = 0x57, RootListRef = 0x192, RootAfterRef = 0x197, ListStart = 0x1AF,
                      ListItemsRef = 0x253, ListAfterRef = 0x258, ArrayStart = 0x260, End = 0x27A;

// Takes the bytes from `from` up to but not including `to`, so neighbouring slices that share an
// offset join without a gap or overlap.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
  return {b.begin() + from, b.begin() + to};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Turns a refusal into its message. An exception of another type is not caught and fails the test,
// and the fallback text contains none of the messages the cases look for.
std::string ErrorOf(const Bytes& bytes) {
  try {
    KVBinaryStream::Read(bytes);
  } catch (const KVSaveFormatError& e) {
    return e.what();
  }
  return "(read without error)";
}

TEST(BinaryReader, ResolvesRecordsInAnyOrder) {
  const Bytes level = Fixture("level_default.bin");
  // Swaps root, list, array into array, list, root, so each reference now points to a record that
  // was already read rather than to one still to come.
  const Bytes reordered =
      Join({Slice(level, 0, RootStart), Slice(level, ArrayStart, End), Slice(level, ListStart, ArrayStart),
            Slice(level, RootStart, ListStart), Slice(level, End, level.size())});
  // Guards the test's own slicing: equal sizes mean that no part was dropped or copied twice.
  ASSERT_EQ(reordered.size(), level.size());
  EXPECT_EQ(std::get<KVLevelData>(KVBinaryStream::Read(reordered)), KVLevelData{});
}

TEST(BinaryReader, ReadsObjectsWrittenInlineInPlaceOfReferences) {
  const Bytes level = Fixture("level_default.bin");
  // Puts the whole list record where the root had a five-byte reference to it (0x192 to 0x197),
  // and the array where the list had its own (0x253 to 0x258). After each nested record, the rest
  // of the record around it has to be read on from there.
  const Bytes inlined = Join({Slice(level, 0, RootListRef), Slice(level, ListStart, ListItemsRef),
                              Slice(level, ArrayStart, End), Slice(level, ListAfterRef, ArrayStart),
                              Slice(level, RootAfterRef, ListStart), Slice(level, End, level.size())});
  const auto read = std::get<KVLevelData>(KVBinaryStream::Read(inlined));
  EXPECT_EQ(read.ballNumbers.ToVector(), std::vector<std::int32_t>{2});
  // The list holds one number in storage for four; the capacity comes from the array's length, not
  // from the item count.
  EXPECT_EQ(read.ballNumbers.Capacity(), 4);
}

TEST(BinaryReader, ReadsAStandaloneIntegerList) {
  KVIntList list{5, 6, 7, 8, 9};
  Bytes bytes;
  KVBinaryStream::Write(list, bytes);
  const auto read = std::get<KVIntList>(KVBinaryStream::Read(bytes));
  EXPECT_EQ(read, list);
  // Five items sit in storage for eight, and the version is a stored member. Both are checked on
  // their own in case list equality looks at the items alone.
  EXPECT_EQ(read.Capacity(), 8);
  EXPECT_EQ(read.Version(), 5);
}

TEST(BinaryReader, ANullListReadsAsAnEmptyList) {
  Bytes level = Fixture("level_default.bin");
  // A single null record takes the place of the five-byte list reference. The list and array
  // records are left out, as nothing refers to them now, and the final byte ends the stream.
  Bytes nulled =
      Join({Slice(level, 0, RootListRef), Bytes{10}, Slice(level, RootAfterRef, ListStart), Bytes{11}});
  EXPECT_TRUE(std::get<KVLevelData>(KVBinaryStream::Read(nulled)).ballNumbers.IsEmpty());
}

// One way to damage a fixture, with the text its error must contain. The bytes overwrite what is
// there, so the stream keeps its length except when they are appended.
struct Damage {
  const char* what;
  const char* fixture;
  std::size_t offset;  // byte to replace (or npos to append)
  std::vector<std::uint8_t> with;
  const char* error;  // expected in the message
};

TEST(BinaryReader, RefusesDamagedOrForeignStreamsWithAClearError) {
  constexpr auto npos = std::string::npos;
  // Lengths are little-endian, so {0, 0, 0, 0x10} asks for 268435456 integers of 4 bytes, the
  // 1073741824 bytes named in the error; such a length has to be refused before memory is reserved
  // for it. Similarly, a list size of 5 fails because its array holds 4.
  const Damage cases[] = {
      {"another class", "player_default.bin", 0x5D + 11, {'X'}, "unsupported class 'KVPlayerDatX'"},
      {"an unknown member", "player_default.bin", 0x6E + 7, {'x'}, "has no member 'currencx'"},
      {"a member of another type", "player_default.bin", 0x77, {9}, "unexpected type"},
      {"an undeclared library", "player_default.bin", 0x78, {5}, "undeclared library id 5"},
      {"a newer stream version", "player_default.bin", 0x09, {2}, "unsupported stream version 2.0"},
      {"a member count beyond the bytes",
       "player_default.bin",
       0x69,
       {0xFF, 0xFF, 0xFF, 0x7F},
       "more than the stream holds"},
      {"a flag that is not 0 or 1", "settings_default.bin", 0x8F, {2}, "not 0 or 1"},
      {"an array longer than the file",
       "level_default.bin",
       ArrayStart + 5,
       {0, 0, 0, 0x10},
       "needs 1073741824 bytes"},
      {"a negative array length",
       "level_default.bin",
       ArrayStart + 5,
       {0xFF, 0xFF, 0xFF, 0xFF},
       "negative length"},
      {"an array of longs", "level_default.bin", ArrayStart + 9, {9}, "primitive type 9"},
      {"a reference to nothing", "level_default.bin", RootListRef + 1, {7}, "missing object 7"},
      {"an id used twice", "level_default.bin", ListStart + 1, {4}, "used twice"},
      {"a list size beyond its storage", "level_default.bin", ListAfterRef, {5}, "exceeds its storage"},
      {"a string object", "level_default.bin", ListStart, {6}, "string objects are not supported"},
      {"a list that refers to the root", "level_default.bin", ListItemsRef + 1, {1}, "not an integer array"},
      {"a record where the list belongs",
       "level_default.bin",
       RootListRef + 1,
       {1},
       "does not refer to a list"},
      {"bytes after the end", "player_default.bin", npos, {0}, "after the end"},
      {"no header", "player_default.bin", 0, {1}, "no header"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // Each case starts from a fresh copy, so the damage of one does not carry over to the next.
    Bytes bytes = Fixture(d.fixture);
    if (d.offset == npos)
      bytes.insert(bytes.end(), d.with.begin(), d.with.end());
    else
      std::copy(d.with.begin(), d.with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.offset));
    EXPECT_NE(ErrorOf(bytes).find(d.error), std::string::npos) << ErrorOf(bytes);
  }
}

// Replaces every length-prefixed string `from` (shorter than 128 bytes) with `to`.
Bytes Renamed(Bytes bytes, std::string_view from, std::string_view to) {
  Bytes old{static_cast<std::uint8_t>(from.size())}, now;
  // Writes the length seven bits at a time, lowest first, with the top bit set while more bytes
  // follow: 140 becomes 0x8C 0x01. A replacement may therefore need a longer prefix than the name
  // it replaces.
  for (std::size_t n = to.size();; n >>= 7) {
    now.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
    if (n < 0x80) break;
  }
  old.insert(old.end(), from.begin(), from.end());
  now.insert(now.end(), to.begin(), to.end());
  // Searches from the start again after each swap, because erasing and inserting invalidate
  // iterators. It ends as long as `now` does not contain `old`. "Game.KVPlayerData" is fine in
  // place of "KVPlayerData": the byte before the K is a dot there, not the length 12.
  for (auto at = std::search(bytes.begin(), bytes.end(), old.begin(), old.end()); at != bytes.end();
       at = std::search(bytes.begin(), bytes.end(), old.begin(), old.end())) {
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(old.size()));
    bytes.insert(at, now.begin(), now.end());
  }
  return bytes;
}

TEST(BinaryReader, AcceptsOnlyTheGamesRecordsAndTheIntegerListNamingTheClassRefused) {
  constexpr std::string_view Library = "Zentrovan, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  constexpr std::string_view List =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  struct Foreign {
    const char* fixture;
    std::string_view from, to;
    const char* error;  // null: reads
  };
  const Foreign cases[] = {
      {"player_default.bin", Library, "Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
       "library 'Other, Version=0.0.0.0"},
      {"player_default.bin", "KVPlayerData", "System.Data.DataSet",
       "unsupported class 'System.Data.DataSet'"},
      {"player_default.bin", "KVPlayerData", "Game.KVPlayerData", "unsupported class 'Game.KVPlayerData'"},
      {"level_default.bin", List, "System.Collections.Hashtable", "'System.Collections.Hashtable'"},
      {"level_default.bin", List,
       "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
       "PublicKeyToken=b77a5c561934e089]]",
       "System.String"},
      {"level_default.bin", "_version", "_capacity", "has no member '_capacity'"},
      // Any version of the game's library, and the list as .NET names it, still read.
      {"player_default.bin", Library, "Zentrovan, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null",
       nullptr},
      {"level_balls_2_4_8_4.bin", List,
       "System.Collections.Generic.List`1[[System.Int32, System.Private.CoreLib, Version=8.0.0.0, "
       "Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]",
       nullptr},
  };
  for (const Foreign& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + std::string(c.to));
    const Bytes original = Fixture(c.fixture);
    const Bytes bytes = Renamed(original, c.from, c.to);
    // If a fixture did not contain the name, nothing would be replaced and the cases that expect a
    // successful read would pass without testing anything.
    ASSERT_NE(bytes, original);
    if (c.error)
      EXPECT_NE(ErrorOf(bytes).find(c.error), std::string::npos) << ErrorOf(bytes);
    else
      EXPECT_EQ(KVBinaryStream::Read(bytes), KVBinaryStream::Read(original));
  }
  // The rename leaves two members with the same name, which must be refused rather than letting
  // one overwrite the other.
  EXPECT_NE(ErrorOf(Renamed(Fixture("settings_default.bin"), "Music", "Sound")).find("twice"),
            std::string::npos);
}

// Cutting the stream at each length from 0 up to one byte short must throw, so even the final byte
// is required. For replaced bytes the rule is looser: the stream may still read, or it may throw
// the format error, but another exception fails the test.
TEST(BinaryReader, EveryTruncationIsAnErrorAndEveryByteFlipIsHandled) {
  for (const char* name : {"player_default.bin", "settings_default.bin", "level_balls_2_4_8_4.bin"}) {
    SCOPED_TRACE(name);
    const Bytes whole = Fixture(name);
    for (std::size_t size = 0; size < whole.size(); ++size)
      EXPECT_THROW(KVBinaryStream::Read(Slice(whole, 0, size)), KVSaveFormatError) << "size " << size;
    for (std::size_t at = 0; at < whole.size(); ++at) {
      // Values at the edges of signed and unsigned bytes, which push lengths, ids and type codes
      // to zero, to their limits or below zero.
      for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        Bytes flipped = whole;
        flipped[at] = value;
        try {
          // The result is not checked, because a replaced byte can be legal, for example inside a
          // stored number.
          KVBinaryStream::Read(flipped);
        } catch (const KVSaveFormatError&) {
        }
      }
    }
  }
}

}  // namespace
