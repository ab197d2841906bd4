// The progress file follows the picture at the cost of what changed: hits rewrite their blocks'
// fields in the live file, and only a new layout writes the whole file (keeping the previous one).

#include "game/pixels/PictureProgressFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TempDataDir.h"

namespace {

struct FileState {
  std::string text;
  ino_t inode = 0;
};

FileState Live(const TestSupport::TempDataDir& dir, const char* suffix = "") {
  const auto path = dir.SaveFolder() / (std::string(PictureProgress::FileName) + suffix);
  const std::vector<std::uint8_t> bytes = TestSupport::ReadBytes(path);
  struct stat st {};
  ::stat(path.c_str(), &st);
  return {std::string(bytes.begin(), bytes.end()), st.st_ino};
}

std::string TextOf(const PictureProgress& progress) {
  std::string text;
  progress.WriteText(text);
  return text;
}

TEST(PictureProgressFile, HitsRewriteTheirFieldsInPlaceAndANewLayoutWritesTheWholeFile) {
  TestSupport::TempDataDir dir;
  PictureProgress progress;
  progress.artLevel = 4;
  progress.picture = "duck";
  progress.hitPoints.assign(3000, 10);
  PictureProgressFile file;
  ASSERT_TRUE(file.Save(progress, {}, 0.0));
  const FileState whole = Live(dir);
  EXPECT_EQ(whole.text, TextOf(progress));

  // A frame's hits: two blocks dented, the last one broken.
  progress.hitPoints[7] = 4;
  progress.hitPoints[2500] = 6;
  progress.hitPoints[2999] = 0;
  const std::vector<std::int32_t> changed = {7, 2500, 2999};
  ASSERT_TRUE(file.Save(progress, changed, 1.0));
  FileState patched = Live(dir);
  EXPECT_EQ(patched.text, TextOf(progress)) << "the file reads as the whole progress";
  EXPECT_EQ(patched.inode, whole.inode) << "written in place, not swapped in whole";
  EXPECT_NE(Live(dir, ".swap").inode, whole.inode);

  // Another picture (and a later art level) lays the file out anew, the old one kept as the previous.
  PictureProgress next = progress;
  next.artLevel = 5;
  next.picture = "rocket";
  next.hitPoints.assign(40, 12);
  ASSERT_TRUE(file.Save(next, {}, 2.0));
  const FileState swapped = Live(dir);
  EXPECT_EQ(swapped.text, TextOf(next));
  EXPECT_NE(swapped.inode, whole.inode);
  EXPECT_EQ(Live(dir, ".swap").text, patched.text);

  // A changed value wider than its field (hit points of 12 in fields of 4 cannot grow past 999).
  next.hitPoints[3] = 123456;
  const std::vector<std::int32_t> wider = {3};
  ASSERT_TRUE(file.Save(next, wider, 2.5));
  EXPECT_EQ(Live(dir).text, TextOf(next));

  // Past the refresh period a change writes the whole file, so the previous version stays recent.
  const ino_t before = Live(dir).inode;
  next.hitPoints[4] = 11;
  const std::vector<std::int32_t> later = {4};
  ASSERT_TRUE(file.Save(next, later, 2.5 + PictureProgressFile::RefreshSeconds));
  EXPECT_EQ(Live(dir).text, TextOf(next));
  EXPECT_NE(Live(dir).inode, before);
}

}  // namespace
