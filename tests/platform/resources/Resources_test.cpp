/*
 * Checks that pictures and sounds load by name, share one object per name, and give null with a
 * logged error when they cannot be used. Tests that need their own files begin with a TempAssets,
 * which points the assets root at a temporary folder and points it back at the shipped one when it
 * goes; the others read the shipped assets directly. Failure tests keep a LogCapture alive during
 * the load, because the reason for a refusal appears only in the log. Several of them write a real
 * PNG and then alter a few bytes, so that a single claim in the file is false.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {
// A throw-away assets folder holding the pictures and sounds a test writes.
class TempAssets {
 public:
  // The folder name ends with the running test's name, so no two tests of this suite share a
  // folder. Whatever an earlier run left there is deleted first, and the picture folder must exist
  // before WritePng, which creates no folders.
  TempAssets() {
    _root = fs::temp_directory_path() /
            ("zv-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_root);
    fs::create_directories(_root / "resources" / "pixel images");
    Resources::SetAssetsRoot(_root);
  }
  // The shipped root comes back before the folder is deleted, since later tests read shipped
  // pictures without setting a root themselves.
  ~TempAssets() {
    Resources::SetAssetsRoot(ZV_ASSETS_DIR);
    fs::remove_all(_root);
  }
  fs::path Picture(const std::string& name) const {
    return _root / "resources" / "pixel images" / (name + ".png");
  }
  const fs::path& Root() const { return _root; }

  // Writes a PNG whose rows are given top row first, as a file stores them.
  void WritePng(const std::string& name, int width, int height,
                const std::vector<std::uint8_t>& topFirstRgba) const {
    // The row stride of width * 4 means tightly packed RGBA, so the vector must hold width *
    // height * 4 bytes. A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_NE(stbi_write_png(Picture(name).c_str(), width, height, 4, topFirstRgba.data(), width * 4), 0);
  }
  void WriteBytes(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the caller loads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  fs::path _root;
};

// Counts the pixels that are not fully clear; a faint alpha such as 3/255 counts as much as a
// solid one.
int Blocks(const Image& image) {
  int count = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y).a != 0.0f;
  }
  return count;
}
}  // namespace

TEST(Resources, EveryShippedPictureLoadsByNameWithinItsSizeLimits) {
  struct Case {
    const char* name;
    int width, height, blocks;
  };
  // The counts are exact: heart covers 140 of its 256 pixels. Rocket, cactus and fish are not
  // square, so swapped sides would show up there.
  const Case cases[] = {{"heart", 16, 16, 140},  {"cherry", 16, 16, 132}, {"star", 16, 16, 134},
                        {"ghost", 16, 16, 158},  {"apple", 16, 16, 166},  {"mushroom", 16, 16, 174},
                        {"sword", 24, 24, 124},  {"duck", 24, 24, 225},   {"rocket", 24, 32, 320},
                        {"fish", 28, 20, 357},   {"cactus", 24, 32, 370}, {"cat", 24, 24, 396},
                        {"tree", 32, 32, 516},   {"house", 32, 32, 618},  {"donut", 32, 32, 692},
                        {"planet", 48, 48, 868}, {"balloon", 48, 48, 986}};
  for (const Case& c : cases) {
    auto image = Resources::LoadImage(std::string("pixel images/") + c.name);
    // A null picture ends the whole test here, as the checks below dereference it.
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->Width(), c.width) << c.name;
    EXPECT_EQ(image->Height(), c.height) << c.name;
    EXPECT_EQ(Blocks(*image), c.blocks) << c.name;
  }
}

TEST(Resources, AShippedPictureStandsUprightWithOriginAtTheBottomLeft) {
  auto heart = Resources::LoadImage("pixel images/heart");
  ASSERT_NE(heart, nullptr);
  // The heart's tip is two outline pixels one row above the bottom edge; its top row is empty.
  const Color outline = Color::FromBytes(0x3b, 0x0d, 0x1a);
  // Columns 7 and 8 are the middle of the 16. Read upside down, the tip would land at y = 14
  // instead of y = 1.
  EXPECT_EQ(heart->GetPixel(7, 1), outline);
  EXPECT_EQ(heart->GetPixel(8, 1), outline);
  EXPECT_EQ(heart->GetPixel(0, 0).a, 0.0f);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(heart->GetPixel(x, 15).a, 0.0f) << x;
}

TEST(Resources, PixelsAreReadBottomRowFirstWithExactColoursAndAlpha) {
  TempAssets assets;
  // 3 × 2, top row first as in the file: red, green, blue / white, half-transparent grey, clear.
  assets.WritePng("corners", 3, 2, {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,  //
                                    255, 255, 255, 255, 128, 128, 128, 3,   0, 0, 0,   0});
  auto image = Resources::LoadImage("pixel images/corners");
  ASSERT_NE(image, nullptr);
  // With two rows, y is 1 minus the file row: white begins the file's second row and so lands at
  // (0, 0), while red from the first row lands at (0, 1).
  EXPECT_EQ(image->GetPixel(0, 0), Color(1, 1, 1, 1));
  // Alpha 3 would expose a loader that multiplies colour by alpha: 128 * 3 / 255 is about 1.5, and
  // the grey could not be recovered.
  EXPECT_EQ(image->GetPixel(1, 0), Color::FromBytes(128, 128, 128, 3));
  EXPECT_EQ(image->GetPixel(2, 0), Color::Clear());
  EXPECT_EQ(image->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(image->GetPixel(2, 1), Color(0, 0, 1, 1));
  // Each side needs its own bounds check. In a row-by-row layout (3, 0) has index 3, which is also
  // the red pixel at (0, 1).
  EXPECT_EQ(image->GetPixel(3, 0), Color::Clear());  // outside
  EXPECT_EQ(image->GetPixel(0, -1), Color::Clear());
  EXPECT_EQ(image->GetPath(), "resources/pixel images/corners.png");
}

TEST(Resources, PicturesAreCachedByNameUntilTheCacheIsCleared) {
  TempAssets assets;
  assets.WritePng("dot", 1, 1, {1, 2, 3, 4});
  auto first = Resources::LoadImage("pixel images/dot");
  ASSERT_NE(first, nullptr);
  // With the file gone, only the cache can supply the picture, and comparing pointers shows it is
  // the same object.
  fs::remove(assets.Picture("dot"));
  EXPECT_EQ(Resources::LoadImage("pixel images/dot"), first);  // no second read
  Resources::ClearCache();
  LogCapture log;
  EXPECT_EQ(Resources::LoadImage("pixel images/dot"), nullptr);
}

TEST(Resources, MissingAndMalformedPicturesAreLoggedWithTheirNameAndGiveNothing) {
  TempAssets assets;
  const std::string png(reinterpret_cast<const char*>("\x89PNG\r\n\x1a\n"), 8);
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* reason;
  };
  // Strings with zero bytes inside are given an explicit length, or they would end at the first
  // zero. In "truncated" the header chunk announces 13 bytes and 2 follow; only its name is
  // required in the log, not a particular reason.
  const Case cases[] = {
      {"absent", "", "not found"},
      {"text", "just some text, renamed", "not a PNG file"},
      {"truncated", png + std::string("\0\0\0\x0dIHDR\0\0", 10), "\"pixel images/truncated\""},
      {"gif inside", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG file"},
      // 2048 x 2048 pixels of 16-bit colour claimed by four bytes of data, which cannot hold them.
      {"little data",
       png + std::string("\0\0\0\x0dIHDR\0\0\x08\0\0\0\x08\0\x10\x06\0\0\0\0\0\0\0", 25) +
           std::string("\0\0\0\x04IDATxxxx\0\0\0\0\0\0\0\0IEND\0\0\0\0", 28),
       "4 bytes of data cannot hold 2048 x 2048 pixels"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) assets.WriteBytes(assets.Picture(c.name), c.bytes);
    // A new capture for each case keeps an earlier case's message from satisfying this one.
    LogCapture log;
    EXPECT_EQ(Resources::LoadImage(std::string("pixel images/") + c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"pixel images/") + c.name + "\"")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.name;
  }
}

TEST(Resources, AnEmptyDataChunkBeforeThePixelsIsHarmless) {
  TempAssets assets;
  assets.WritePng("dot", 1, 1, {1, 2, 3, 4});
  std::string bytes;
  {
    std::ifstream in(assets.Picture("dot"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The signature takes 8 bytes and the header chunk 25 (4 length, 4 type, 13 data, 4 checksum),
  // so the insert lands at offset 33. A loader that judged the picture by its first data chunk
  // alone would see 0 bytes and refuse it.
  bytes.insert(8 + 25, std::string("\0\0\0\0IDAT\0\0\0\0", 12));  // right after the header chunk
  assets.WriteBytes(assets.Picture("dot"), bytes);
  auto image = Resources::LoadImage("pixel images/dot");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetPixel(0, 0), Color::FromBytes(1, 2, 3, 4));
}

TEST(Resources, APictureClaimingHugeSidesIsRefusedBeforeDecoding) {
  TempAssets assets;
  // A valid header for 100000 × 1 pixels and no data: refused on the size, not on the missing data.
  std::vector<std::uint8_t> row(4, 0);
  assets.WritePng("wide", 1, 1, row);
  std::string bytes;
  {
    std::ifstream in(assets.Picture("wide"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::uint32_t width = 100000;
  // The width sits at offset 16, after the signature, chunk length and chunk type, with its
  // highest byte first: 100000 becomes 00 01 86 a0.
  bytes[16] = static_cast<char>(width >> 24);
  bytes[17] = static_cast<char>(width >> 16);
  bytes[18] = static_cast<char>(width >> 8);
  bytes[19] = static_cast<char>(width);
  assets.WriteBytes(assets.Picture("wide"), bytes);
  LogCapture log;
  EXPECT_EQ(Resources::LoadImage("pixel images/wide"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "100000 x 1"));
}

TEST(Resources, APictureWhoseChunkClaimsMoreThanTheFileIsRefusedBeforeDecoding) {
  TempAssets assets;
  std::vector<std::uint8_t> row(4, 0);
  assets.WritePng("forged", 1, 1, row);
  std::string bytes;
  {
    std::ifstream in(assets.Picture("forged"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The data chunk claims 900 MB: the decoder would size its buffer from that claim.
  const std::size_t idat = bytes.find("IDAT");
  // Without a match, the index arithmetic below would write outside the string.
  ASSERT_NE(idat, std::string::npos);
  const std::uint32_t claimed = 900u << 20;
  // A chunk's length is the four bytes before its type, highest first; 900 << 20 is 0x38400000,
  // stored as 38 40 00 00.
  for (int i = 0; i < 4; ++i) bytes[idat - 4 + i] = static_cast<char>(claimed >> (24 - 8 * i));
  assets.WriteBytes(assets.Picture("forged"), bytes);
  LogCapture log;
  EXPECT_EQ(Resources::LoadImage("pixel images/forged"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "claims more bytes than the file holds"));
}

TEST(Resources, NamesThatLeaveTheirFolderAreRefused) {
  TempAssets assets;
  // This file really exists one level above the resources folder, so a null result alone could not
  // be blamed on a missing file; the log text confirms the reason.
  assets.WriteBytes(assets.Root() / "outside.png", "x");
  // The names climb out directly, climb out after entering a subfolder, and start at the
  // filesystem root, which would replace the base folder when paths are joined.
  for (const char* name : {"../outside", "pixel images/../../outside", "/etc/passwd"}) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadImage(name), nullptr) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the resources folder")) << name;
  }
  LogCapture log;
  // Sound paths start at the assets folder itself, not at resources, so a single ".." already
  // leaves it.
  EXPECT_EQ(AudioClip::Load("../sounds/hit.wav"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the assets folder"));
}

TEST(Resources, SoundsLoadByTheirPathInTheAssetsFolderAndAreShared) {
  auto hit = AudioClip::Load("sounds/hit.wav");
  ASSERT_NE(hit, nullptr);
  // The clip's name is the file name without folder or extension.
  EXPECT_EQ(hit->GetName(), "hit");
  EXPECT_NEAR(hit->Length(), 0.09f, 1e-4);
  EXPECT_EQ(AudioClip::Load("sounds/hit.wav"), hit);
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("sounds/none.wav"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"sounds/none.wav\" not found"));
}
