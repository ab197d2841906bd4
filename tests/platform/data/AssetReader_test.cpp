// Asset kinds the loader learns from registered readers: a kind it was never told of cannot be read,
// a registered one is read from its folder by name (once, shared) or in place in a field.

#include "platform/data/AssetReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// A kind the data layer has never heard of, as a higher layer would add one.
struct Palette : Asset {
  // PaletteReader::Kind returns this same constant, which ties the type to its reader.
  static constexpr std::string_view KindName = "Palette";
  std::vector<Color> colors;
};

// Serves both forms of a palette: a file found by name and an array written directly in the field.
// The contents look the same, so ReadFile hands over to ReadValue.
class PaletteReader final : public AssetReader {
 public:
  // Lets a test show that a second request does not read the file again.
  int filesRead = 0;
  std::string_view Kind() const override { return Palette::KindName; }
  // With this folder the name warm stands for palettes/warm.json under the library's root.
  std::string_view Folder() const override { return "palettes"; }
  // Used in messages, as in "palette 'cold' could not be loaded".
  std::string_view Noun() const override { return "palette"; }
  std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) override {
    ++filesRead;
    // The path is empty because the value is the whole file, so problems are located from its top.
    return ReadValue(value, context, "");
  }
  // In place: an array of colours.
  std::shared_ptr<Asset> ReadValue(const Json& value, AssetReadContext& context,
                                   const std::string& path) override {
    // Both failures report first and then return null, so a half-read palette is not handed out.
    if (!value.is_array()) {
      context.Mismatch(path, "expected a palette name or a list of colours", value);
      return nullptr;
    }
    auto palette = std::make_shared<Palette>();
    for (std::size_t i = 0; i < value.size(); ++i) {
      Color c;
      if (!JsonValues::ReadColor(value[i], c)) {
        // Adds the position to the path, so a bad first colour is reported at palette[0].
        context.Error(JsonValues::Index(path, i), JsonValues::ColorForms);
        return nullptr;
      }
      palette->colors.push_back(c);
    }
    return palette;
  }
};

struct Painter : Component {
  std::shared_ptr<Palette> palette;
  void Describe(FieldVisitor& v) override {
    // Visits the base class's own fields before adding the palette.
    Component::Describe(v);
    v.Field("palette", palette);
  }
};

class AssetReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests do not see each other's files.
    root = std::filesystem::temp_directory_path() /
           ("zv_readers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left behind.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "palettes");
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before anything loads it.
    std::ofstream(root / "palettes" / "warm.json") << R"(["#FF0000", [1, 0.5, 0]])";
    Platform::GetRegistry(engine).Register<Painter>("Painter");
    Platform::GetAssets(engine).SetRoot(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  PaletteReader& RegisterReader() {
    auto reader = std::make_unique<PaletteReader>();
    // Taken before the move, after which reader is null; the object itself stays where it is, now
    // owned by the registry.
    PaletteReader& ref = *reader;
    Platform::GetRegistry(engine).RegisterAssetReader(std::move(reader));
    return ref;
  }
  // The palette text is pasted in as raw JSON, so a name must bring its own quotes, while an array
  // goes in as it is.
  Scene* Load(const std::string& palette, LoadErrors& errors) {
    return SceneLoader::LoadFromText(
        engine,
        R"({"objects": [{"name": "A", "components": [{"type": "Painter", "palette": )" + palette + "}]}]}",
        "scenes/test.json", SceneLoadMode::Single, &errors);
  }

  std::filesystem::path root;
  Engine engine;
  LogCapture log;
};

TEST_F(AssetReaderTest, AKindWithoutAReaderCannotBeReadAndTheSceneDoesNotLoad) {
  LoadErrors errors;
  EXPECT_EQ(Load(R"("warm")", errors), nullptr);
  EXPECT_EQ(
      errors.Joined(),
      "scenes/test.json: objects[0].components[0].palette: this kind of asset cannot be read from a file");
  // Asking the library directly gives null as well, although warm.json exists.
  EXPECT_EQ(Platform::GetAssets(engine).Get<Palette>("warm"), nullptr);
}

TEST_F(AssetReaderTest, ARegisteredKindIsReadFromItsFolderOnceAndShared) {
  PaletteReader& reader = RegisterReader();
  LoadErrors errors;
  ASSERT_NE(Load(R"("warm")", errors), nullptr) << errors.Joined();
  auto* painter = engine.FindFirstObjectOfType<Painter>();
  ASSERT_NE(painter->palette, nullptr);
  EXPECT_EQ(painter->palette->GetName(), "warm");
  EXPECT_EQ(painter->palette->GetPath(), "palettes/warm.json");
  ASSERT_EQ(painter->palette->colors.size(), 2u);
  EXPECT_EQ(painter->palette->colors[1], Color(1, 0.5f, 0));
  EXPECT_EQ(Platform::GetAssets(engine).Get<Palette>("warm"), painter->palette);
  // The scene load and the Get above together cost one read, since the library hands out the
  // palette it already holds.
  EXPECT_EQ(reader.filesRead, 1);
}

TEST_F(AssetReaderTest, InPlaceValuesAndTheirProblemsGoThroughTheReader) {
  RegisterReader();
  LoadErrors errors;
  ASSERT_NE(Load(R"(["#00FF00"])", errors), nullptr) << errors.Joined();
  EXPECT_EQ(engine.FindFirstObjectOfType<Painter>()->palette->colors.at(0), Color(0, 1, 0));

  LoadErrors bad;
  // An array is the right shape, so the reader gets as far as its first element before it fails.
  EXPECT_EQ(Load(R"(["green"])", bad), nullptr);
  EXPECT_EQ(bad.Joined(),
            std::string("scenes/test.json: objects[0].components[0].palette[0]: ") + JsonValues::ColorForms);
  LoadErrors missing;
  EXPECT_EQ(Load(R"("cold")", missing), nullptr);
  EXPECT_EQ(missing.Joined(),
            "scenes/test.json: objects[0].components[0].palette: palette 'cold' could not be loaded");
  // A missing file is told in two places: the scene's errors name the field, and the log names the
  // file.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "palettes/cold.json: cannot be read"));
}

}  // namespace
}  // namespace Platform
