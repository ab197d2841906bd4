// Scenes that name their layer settings file: loading one applies its layer names and collision
// matrix in place of the last scene's; a bad file is reported by file and field and the scene still
// plays; a bad name in the scene file stops that scene as any other problem of it does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Builds a folder of two scenes and two layer tables for each test, and an engine that reads its
// assets from there. Tests load a scene by name or from text, then look at the static Layers table
// and the captured log. That table outlives the fixture's engine, so it is reset both before and
// after each test. Tests that need broken input overwrite a file before they load it.
class SceneLayerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("zv_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left under the same name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "layers");
    // Two games' tables: the same numbers mean different things, and each keeps a different pair apart.
    Write("layers/balls.json", R"({"names": {"9": "Balls", "10": "Walls"}, "ignore": [["Balls", "Balls"]]})");
    // Pairs are given by number here and by name above, so both forms are read. Layer 9 is named
    // in both files, which shows a replaced name.
    Write("layers/arena.json",
          R"({"names": {"8": "Platforms", "9": "Player", "12": "Projectiles"}, "ignore": [[9, 12]]})");
    Write("scenes/balls.json", R"({"name": "balls", "layers": "balls", "objects": [{"name": "A"}]})");
    Write("scenes/arena.json", R"({"name": "arena", "layers": "arena", "objects": [{"name": "B"}]})");
    RegisterPlatformComponents(Platform::GetRegistry(engine));
    Platform::GetAssets(engine).SetRoot(root);
    Layers::ResetToDefaults();
  }
  void TearDown() override {
    Layers::ResetToDefaults();
    std::filesystem::remove_all(root);
  }
  // A second call with the same path replaces the file. The temporary stream closes at the end of
  // the statement, so the text is written out before the next load.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  std::filesystem::path root;
  Engine engine;
  LogCapture log;
};

TEST_F(SceneLayerSettings, EachSceneBringsItsOwnTable) {
  ASSERT_NE(Platform::SceneLoader::Load(engine, "balls"), nullptr);
  EXPECT_EQ(Layers::NameToLayer("Balls"), 9);
  EXPECT_FALSE(Layers::Collides(9, 9));
  // Only the arena table parts 9 and 12, so this must hold first for the later check to prove a
  // change.
  EXPECT_TRUE(Layers::Collides(9, 12));

  ASSERT_NE(Platform::SceneLoader::Load(engine, "arena"), nullptr);
  EXPECT_EQ(Layers::Name(9), "Player");
  EXPECT_EQ(Layers::NameToLayer("Walls"), -1) << "the last scene's names are gone";
  EXPECT_TRUE(Layers::Collides(9, 9)) << "and so is its matrix";
  EXPECT_FALSE(Layers::Collides(9, 12));
  // The file lists the pair once, as [9, 12], yet it holds in both orders.
  EXPECT_FALSE(Layers::Collides(12, 9));
  EXPECT_EQ(Layers::Name(Layers::GroundLayer), "Ground") << "the engine's own names stay";
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(SceneLayerSettings, ABadFileIsReportedByFileAndFieldAndTheSceneStillLoads) {
  // One valid name among three faults: 40 is above 31, "Nowhere" names no layer and "matrix" is no
  // known key. Each must get its own report.
  Write("layers/balls.json",
        R"({"names": {"9": "Balls", "40": "Far"}, "ignore": [["Balls", "Nowhere"]], "matrix": 1})");
  ASSERT_NE(Platform::SceneLoader::Load(engine, "balls"), nullptr);
  EXPECT_EQ(Layers::NameToLayer("Balls"), 9) << "what is valid still applies";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers/balls.json: names.40: expected a layer number 0..31"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "layers/balls.json: ignore[0]: expected two layer names or numbers"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers/balls.json: matrix: unknown key"));

  // A file that cannot be used at all leaves the table as it was.
  Write("layers/arena.json", "{ not json");
  ASSERT_NE(Platform::SceneLoader::Load(engine, "arena"), nullptr);
  EXPECT_EQ(Layers::NameToLayer("Balls"), 9);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers/arena.json: not a JSON object"));
  // The scene still names the file, so this load meets a missing file instead of an unparsable
  // one.
  std::filesystem::remove(root / "layers" / "arena.json");
  ASSERT_NE(Platform::SceneLoader::Load(engine, "arena"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers/arena.json: cannot be read"));
}

TEST_F(SceneLayerSettings, ANameThatIsNoPlainFileNameIsAProblemOfTheScene) {
  // Each value is spliced in as raw JSON, quotes included, so 7 arrives as a number and not as
  // text.
  for (const char* value : {R"("../balls")", R"("")", "7"}) {
    SCOPED_TRACE(value);
    LoadErrors errors;
    const std::string text = std::string(R"({"layers": )") + value + R"(, "objects": [{"name": "C"}]})";
    EXPECT_EQ(SceneLoader::LoadFromText(engine, text, "scenes/c.json", SceneLoadMode::Single, &errors),
              nullptr);
    EXPECT_NE(errors.Joined().find("scenes/c.json: layers: expected a file name (no folders)"),
              std::string::npos)
        << errors.Joined();
  }
  LoadErrors errors;
  EXPECT_TRUE(
      SceneLoader::Validate(engine, R"({"layers": "balls", "objects": []})", "scenes/v.json", errors));
  // Loading this scene's table would give 9.
  EXPECT_EQ(Layers::NameToLayer("Balls"), -1) << "checking a scene applies nothing";
}

}  // namespace
}  // namespace Platform
