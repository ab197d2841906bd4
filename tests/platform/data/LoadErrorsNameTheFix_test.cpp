// Load errors that say how to mend the file: ranges and units of numbers, the closest names for
// a mistyped type, field or layer, layer masks by name, and warnings for missing companions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/NameSuggestions.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Test component with one field of each kind that the number and mask errors concern. The limits
// come from the options given in Describe or, without them, from the C++ type, so InitialHealth
// stops at 2147483647 and Count at 0 below. The order of the Field calls is the order in which the
// unknown-field message lists the names.
struct Walker : Component {
  float WalkSpeed = 10;
  int InitialHealth = 10;
  std::uint32_t Count = 0;
  float Speed = 200;
  Vector3 Offset;
  std::vector<float> Delays;
  std::uint32_t GroundLayerMask = 0;
  void Describe(FieldVisitor& v) override {
    v.Field("WalkSpeed", WalkSpeed);
    v.Field("InitialHealth", InitialHealth);
    v.Field("Count", Count);
    // With only a minimum set, the message says "the smallest is 0". The unit is added to a
    // wrong-type message as well as to a range one.
    v.Field("Speed", Speed, {.description = "flight speed", .unit = "tenths of a unit per second", .min = 0});
    // The bounds hold for each component separately, so [0, 11, 0] fails at Offset[1] and [-10,
    // 10, 0] loads.
    v.Field("Offset", Offset, {.min = -10, .max = 10});
    // Limit and unit apply to each element, not to the list: [1, -0.5] is reported at Delays[1].
    v.Field("Delays", Delays, {.unit = "seconds", .min = 0});
    v.Field("GroundLayerMask", GroundLayerMask, {.layerMask = true});
  }
};

// Body and Legs have no fields; they exist so that Legs can be registered as needing a Body.
struct Body : Component {};
struct Legs : Component {};

// Gives each test its own engine and data folder, with Walker, Body and Legs registered and a
// layer table named kit on disk.
class LoadErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running in separate processes
    // do not write into each other's files.
    root = std::filesystem::temp_directory_path() /
           ("zv_fix_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left; a folder that does not exist is not an error
    // here.
    std::filesystem::remove_all(root);
    // Write opens files but creates no folders, so these must exist first.
    for (const char* d : {"scenes", "templates", "layers"}) std::filesystem::create_directories(root / d);
    auto& registry = GetRegistry(engine);
    RegisterPlatformComponents(registry);
    registry.Register<Walker>("Walker");
    registry.Register<Body>("Body");
    // The last string of the need is the JSON that the warning quotes after "add".
    // ObjectOrAncestor means a Body on a parent also satisfies it.
    registry.Register<Legs>(
        "Legs",
        {"platform/test",
         "walks",
         {{TypeIdOf<Body>(), "a Body", ComponentNeed::Place::ObjectOrAncestor, R"({"type": "Body"})"}}});
    GetAssets(engine).SetRoot(root);
    Write("layers/kit.json", R"({"names": {"8": "Platforms", "9": "Player", "13": "Enemies"}})");
    // The layer table is reached without the engine, so a new fixture does not renew it. It is
    // reset here and in TearDown to keep one test's names out of the next.
    Layers::ResetToDefaults();
  }
  void TearDown() override {
    Layers::ResetToDefaults();
    std::filesystem::remove_all(root);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next load reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  // Loads a scene holding one Walker with these fields; the walker, or nullptr.
  Walker* LoadWalker(const std::string& fields, const std::string& sceneKeys = "") {
    // Both arguments are pasted in as raw JSON. sceneKeys goes before "objects" and must end with
    // a comma; fields follows a comma and so must not be empty.
    Write("scenes/w.json", "{" + sceneKeys +
                               R"("objects": [{"name": "W", "components": [{"type": "Walker", )" + fields +
                               "}]}]}");
    if (SceneLoader::Load(engine, "w") == nullptr) return nullptr;
    // The scene owns the walker, so read the result before the next load, which replaces that
    // scene.
    return engine.FindSceneObject("W")->GetComponent<Walker>();
  }

  std::filesystem::path root;
  Engine engine;
};

TEST_F(LoadErrorsTest, NumbersOutOfRangeSayTheRangeAndTheUnit) {
  // The limits are tested one step outside, such as 2147483648 for an int. 18446744073709551615 is
  // 2^64 - 1, which would turn into an acceptable -1 if it were squeezed into a signed 64-bit
  // number before the check.
  const struct {
    const char* fields;
    const char* expected;
  } cases[] = {
      {R"("WalkSpeed": 1e308)", "WalkSpeed: 1e+308 is out of range (the largest is 3.40282e+38)"},
      {R"("InitialHealth": 2147483648)",
       "InitialHealth: 2147483648 is out of range (the largest is 2147483647)"},
      {R"("InitialHealth": -2147483649)",
       "InitialHealth: -2147483649 is out of range (the smallest is -2147483648)"},
      {R"("InitialHealth": 18446744073709551615)", "the largest is 2147483647"},
      {R"("Count": -1)", "Count: -1 is out of range (the smallest is 0)"},
      {R"("InitialHealth": 2.5)", "InitialHealth: expected a whole number, found 2.5"},
      {R"("Speed": -5)",
       "Speed: -5 is out of range (the smallest is 0); the unit is tenths of a unit per second"},
      {R"("Speed": "fast")",
       "Speed: expected a number, found a string; the unit is tenths of a unit per second"},
      {R"("Offset": [0, 11, 0])", "Offset[1]: 11 is out of range (it must be from -10 to 10)"},
      {R"("Delays": [1, -0.5])", "Delays[1]: -0.5 is out of range (the smallest is 0); the unit is seconds"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an earlier message from satisfying a later one; "the
    // largest is 2147483647" is expected by two rows.
    LogCapture capture;
    EXPECT_EQ(LoadWalker(c.fields), nullptr) << c.fields;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected)) << "missing: " << c.expected;
  }
  // The edges themselves load.
  Walker* w =
      LoadWalker(R"("InitialHealth": 2147483647, "Count": 4294967295, "Speed": 0, "Offset": [-10, 10, 0])");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->InitialHealth, 2147483647);
  EXPECT_EQ(w->Count, 4294967295u);
}

TEST_F(LoadErrorsTest, MistypedNamesGetTheClosestNamesAndTheValidFields) {
  LogCapture capture;
  EXPECT_EQ(LoadWalker(R"("WalkSped": 3)"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "WalkSped: unknown field (did you mean WalkSpeed?); the fields of Walker are "
                               "WalkSpeed, InitialHealth, Count, Speed, Offset, Delays and GroundLayerMask"));
  Write("scenes/t.json", R"({"objects": [{"components": [{"type": "Walkr"}]}]})");
  EXPECT_EQ(SceneLoader::Load(engine, "t"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown component type 'Walkr' (did you mean Walker?)"));
  // Nothing close: no guess, still the list.
  EXPECT_EQ(LoadWalker(R"("Zzzzzzzz": 3)"), nullptr);
  // The colon straight after "unknown field" shows that no suggestion was put in between.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Zzzzzzzz: unknown field; the fields of Walker are"));
}

TEST_F(LoadErrorsTest, LayerMasksTakeNamesFromTheSceneLayerTableBesideNumbers) {
  // Before the scene's table is applied, its names already serve its masks and object layers.
  Walker* w = LoadWalker(R"("GroundLayerMask": ["Platforms", "Player", 1])", R"("layers": "kit", )");
  ASSERT_NE(w, nullptr);
  // A list sets one bit per entry, and a plain number in it is a layer number, not a mask: 256 +
  // 512 + 2 = 770.
  EXPECT_EQ(w->GroundLayerMask, (1u << 8) | (1u << 9) | (1u << 1));
  // A single name may stand without a list.
  w = LoadWalker(R"("GroundLayerMask": "Enemies")", R"("layers": "kit", )");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GroundLayerMask, 1u << 13);
  // Outside a list a number is the whole mask: 768 is 256 + 512, the same bits as Platforms and
  // Player.
  w = LoadWalker(R"("GroundLayerMask": 768)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GroundLayerMask, 768u);

  Write("scenes/l.json", R"({"layers": "kit", "objects": [{"name": "P", "layer": "Platforms"}]})");
  ASSERT_NE(SceneLoader::Load(engine, "l"), nullptr);
  // An object's layer is an index, so the name gives 8 here and not 1 << 8.
  EXPECT_EQ(engine.FindSceneObject("P")->GetLayer(), 8);

  LogCapture capture;
  EXPECT_EQ(LoadWalker(R"("GroundLayerMask": ["Platfroms"])", R"("layers": "kit", )"), nullptr);
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error,
                       "GroundLayerMask[0]: no layer is named 'Platfroms' (did you mean Platforms?); the "
                       "layers are Default, Ground, Platforms, Player and Enemies"));
  // Without a table of its own, a scene uses the one in force.
  Layers::ResetToDefaults();
  // The scene names no table and the reset has dropped kit's names, so the name that loaded above
  // is now unknown.
  EXPECT_EQ(LoadWalker(R"("GroundLayerMask": ["Platforms"])"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no layer is named 'Platforms'"));
  EXPECT_EQ(LoadWalker(R"("GroundLayerMask": [true])"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "expected a layer name or a layer number from 0 to 31"));
}

TEST_F(LoadErrorsTest, AMissingCompanionIsAWarningNamingFileObjectAndWhatToAdd) {
  LogCapture capture;
  // Feet has no Body of its own but finds one on its parent Root. Alone has neither, which is why
  // exactly one warning is expected.
  Write("scenes/n.json", R"({"objects": [{"name": "Root", "components": [{"type": "Body"}],
      "children": [{"name": "Feet", "components": [{"type": "Legs"}]}]},
      {"name": "Alone", "components": [{"type": "Legs"}]}]})");
  ASSERT_NE(SceneLoader::Load(engine, "n"), nullptr);  // loads: a warning, not an error
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(
      capture.Contains(LogLevel::Warning,
                       "scenes/n.json: objects[1].components[0] (Legs on 'Alone'): needs a Body on its "
                       "object or an ancestor; add {\"type\": \"Body\"}"));
}

TEST(NameSuggestions, CloseNamesAreFoundAndFarOnesAreNot) {
  using NameSuggestions::Closest;
  using NameSuggestions::Distance;
  EXPECT_EQ(Distance("WalkSped", "WalkSpeed"), 1u);
  EXPECT_EQ(Distance("walkspeed", "WalkSpeed"), 0u);  // case does not count
  EXPECT_EQ(Distance("Wlak", "Walk"), 1u);            // a swap is one edit
  const std::vector<std::string> names = {"WalkSpeed", "RunSpeed", "JumpHeight"};
  // The last two letters are swapped, one edit from WalkSpeed; RunSpeed is too far off to be
  // offered with it.
  EXPECT_EQ(Closest("WalkSpede", names), std::vector<std::string>{"WalkSpeed"});
  EXPECT_TRUE(Closest("Colour", names).empty());
  // Each name is one edit away, a letter dropped or a letter added, so both are offered.
  EXPECT_EQ(NameSuggestions::DidYouMean("Speed", {"Seed", "Speeds"}), " (did you mean Seed or Speeds?)");
}

}  // namespace
}  // namespace Platform
