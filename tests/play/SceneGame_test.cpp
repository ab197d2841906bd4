// Which game runs a scene, read from its file before it loads: by name under the assets folder or
// by path, a scene that names none, and a field that is not a game's name.

#include "play/SceneGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDataDir.h"

namespace {

TEST(SceneGame, TheShippedScenesNameTheirGames) {
  EXPECT_EQ(Play::ReadSceneGame(ZV_ASSETS_DIR, "main").game, "balls");
  EXPECT_EQ(Play::ReadSceneGame(ZV_ASSETS_DIR, "arena").game, "arena");
  const std::string path = std::string(ZV_ASSETS_DIR) + "/scenes/arena.json";
  EXPECT_EQ(Play::ReadSceneGame("", path).game, "arena") << "a path needs no assets folder";
  const Play::SceneGame demo = Play::ReadSceneGame(ZV_ASSETS_DIR, "demo");
  EXPECT_EQ(demo.game, "");
  EXPECT_EQ(demo.error, "");
}

TEST(SceneGame, AFieldThatIsNoNameIsReportedWithItsFileAndAFileThatCannotBeReadIsLeftToTheLoader) {
  TestSupport::TempDataDir dir;
  struct Case {
    const char* text;
    const char* game;
    const char* error;
  };
  const Case cases[] = {
      {R"({"name": "x", "game": "arena", "objects": []})", "arena", ""},
      {R"({"name": "x", "objects": []})", "", ""},
      {R"({"game": 3, "objects": []})", "", "x.json: game: expected the name of a game, found 3"},
      {R"({"game": "", "objects": []})", "", "x.json: game: expected the name of a game, found \"\""},
      {R"({"game": "balls", "objects": [)", "", ""},  // broken JSON: the loader reports it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::filesystem::path file = dir.Path() / "x.json";
    std::ofstream(file) << c.text;
    const Play::SceneGame read = Play::ReadSceneGame("", file.string());
    EXPECT_EQ(read.game, c.game);
    if (c.error[0] == '\0') {
      EXPECT_EQ(read.error, "");
    } else {
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
  }
  EXPECT_EQ(Play::ReadSceneGame(dir.Path(), "no_such_scene").error, "");
}

}  // namespace
