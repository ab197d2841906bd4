// Sprites named in scene files: a picture by name, or a shape the shader draws; broken ones reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace Platform {
namespace {

// Writes the component text of a test into a small scene file and loads it through SceneLoader, so
// sprites are read the way a scene file gives them.
class SpriteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformComponents(Platform::GetRegistry(engine));
    // The test's name is part of the file name, so tests run at the same time do not overwrite
    // each other's scene.
    file = std::filesystem::temp_directory_path() /
           ("zv_sprites_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            ".json");
  }
  // Removing a file that was not written is no error, so a test may end before it calls Load.
  void TearDown() override { std::filesystem::remove(file); }
  // The components go into an object named Button. Text in more follows that object's closing
  // brace, so it has to begin with a comma when it adds another object.
  Scene* Load(const std::string& components, const std::string& more = "") {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader opens it.
    std::ofstream(file) << R"({"objects": [{"name": "Button", "components": [)" << components << "]}" << more
                        << "]}";
    return Platform::SceneLoader::Load(engine, file.string());
  }
  Engine engine;
  std::filesystem::path file;
};

TEST_F(SpriteFileTest, ShapesAndPicturesLoadIntoImagesAndButtons) {
  Scene* scene = Load(R"(
      {"type": "UiButton", "enabledSprite": {"color": [1, 0.8, 0.4], "cornerRadius": 12},
                           "disabledSprite": "pixel images/heart"})",
                      R"(, {"name": "Panel", "components": [
      {"type": "UiImage", "sprite": {"color": "#7FC8A9", "cornerRadius": 28, "name": "mint"}}]})");
  ASSERT_NE(scene, nullptr);
  SceneObject* object = scene->FindObject("Button");
  const auto& sprite = scene->FindObject("Panel")->GetComponent<UiImage>()->GetSprite();
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->HasPicture());
  EXPECT_EQ(sprite->GetName(), "mint");
  // Six hex digits leave out alpha, which then becomes 0xFF; the three-number colour of the button
  // below likewise gets alpha 1.
  EXPECT_EQ(sprite->color, Color::FromBytes(0x7F, 0xC8, 0xA9, 0xFF));
  EXPECT_FLOAT_EQ(sprite->cornerRadius, 28.0f);

  auto* button = object->GetComponent<UiButton>();
  ASSERT_TRUE(button->enabledSprite && button->disabledSprite);
  EXPECT_EQ(button->enabledSprite->color, Color(1, 0.8f, 0.4f, 1));
  EXPECT_TRUE(button->disabledSprite->HasPicture());
  EXPECT_EQ(button->disabledSprite->Width(), 16);
}

TEST_F(SpriteFileTest, BrokenSpritesAreReportedWithTheirFieldAndLoadNothing) {
  // The expected text is a fragment of the log message and starts with the path to the bad field,
  // such as sprite.color for a key inside the sprite.
  struct Case {
    const char* component;
    const char* expected;
  } cases[] = {
      {R"({"type": "UiImage", "sprite": {"color": "teal"}})", "sprite.color: expected a colour"},
      {R"({"type": "UiImage", "sprite": {"cornerRadius": -3}})",
       "sprite.cornerRadius: expected a number of 0"},
      {R"({"type": "UiImage", "sprite": {"colour": [1, 1, 1]}})", "sprite.colour: unknown sprite key"},
      {R"({"type": "UiImage", "sprite": 7})", "sprite: expected a picture name or a shape"},
      {R"({"type": "UiButton", "enabledSprite": "pixel images/no such picture"})",
       "enabledSprite: picture 'pixel images/no such picture' could not be loaded"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a message from an earlier row cannot satisfy this one. One bad
    // sprite makes the whole load return null.
    LogCapture log;
    EXPECT_EQ(Load(c.component), nullptr) << c.component;
    EXPECT_TRUE(log.Contains(c.expected)) << c.component;
  }
}

}  // namespace
}  // namespace Platform
