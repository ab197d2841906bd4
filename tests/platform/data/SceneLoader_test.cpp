// Scene, template, data-asset and material files: what loads, and how broken files are reported.

#include "platform/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Data asset with a plain number and a list of materials, where each entry may be a material's
// name or a material written in place.
struct Tuning : DataAsset {
  int level = 1;
  std::vector<std::shared_ptr<Material>> colors;
  void Describe(FieldVisitor& v) override {
    v.Field("level", level);
    v.Field("colors", colors);
  }
};

enum class Mode { Idle, Moving, Merge };
// The argument's value is unused; its type selects this overload for Mode. The entries' order is
// also the order in the "expected one of" message.
std::span<const EnumEntry> EnumEntries(Mode) {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr EnumEntry e[] = {{"Idle", 0}, {"Moving", 1}, {"Merge", 2}};
  return e;
}

// A plain struct, not a component: its own Describe is enough for it to be read as a list element,
// with errors placed at paths such as points[0].at.
struct Point {
  Vector3 at;
  float weight = 1;
  void Describe(FieldVisitor& v) {
    v.Field("at", at);
    v.Field("weight", weight);
  }
};

// Covers the kinds of field a scene file can fill: numbers, an enum, a color, lists, references to
// objects and components, and shared assets. The defaults differ from the values in the main
// scene, so a field that was not read shows up in the checks.
struct Mover : Component {
  float speed = 2;
  int number = 25;
  Mode mode = Mode::Moving;
  Color tint;
  std::vector<int> numbers;
  std::vector<Point> points;
  Ref<SceneObject> target;
  Ref<Camera> camera;
  Ref<Mover> buddy;
  std::shared_ptr<Template> prefab;
  std::shared_ptr<Tuning> tuning;
  // Starts at -1, which is neither the default speed of 2 nor the 7.5 from the file, so a missing
  // OnCreate call can be told from one that came too early.
  float speedSeenAtCreate = -1;
  void OnCreate() override { speedSeenAtCreate = speed; }
  void Describe(FieldVisitor& v) override {
    Component::Describe(v);
    v.Field("speed", speed);
    v.Field("number", number);
    v.Field("mode", mode);
    v.Field("tint", tint);
    v.Field("numbers", numbers);
    v.Field("points", points);
    v.Field("target", target);
    v.Field("camera", camera);
    v.Field("buddy", buddy);
    v.Field("prefab", prefab);
    v.Field("tuning", tuning);
  }
};

// Each test gets an empty data folder and a fresh engine that knows Mover and Tuning. Types are
// registered before a test loads anything, since files refer to them by these names.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("zv_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    // Write does not create folders, so every one used by the tests is made here.
    for (const char* d : {"scenes", "templates", "data", "materials"})
      std::filesystem::create_directories(root / d);
    RegisterPlatformComponents(Platform::GetRegistry(engine));
    Platform::GetRegistry(engine).Register<Mover>("Mover");
    Platform::GetRegistry(engine).RegisterDataAsset<Tuning>("Tuning");
    Platform::GetAssets(engine).SetRoot(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  // Sums over all loaded scenes, so an object that a failed load left in any of them is counted.
  std::size_t ObjectCount() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < engine.GetSceneCount(); ++i) n += engine.GetSceneAt(i).GetObjectCount();
    return n;
  }

  std::filesystem::path root;
  Engine engine;
};

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndAssets) {
  Write("materials/Red.json", R"({"colors": {"_BaseColor": "#FF0000"}, "floats": {"_FillValue": 0.5}})");
  // The first color names the file materials/Red.json, the second is a material of its own defined
  // inside the list.
  Write("data/Tuning.json",
        R"({"type": "Tuning", "level": 3, "colors": ["Red", {"colors": {"_BaseColor": [0, 0, 1]}}]})");
  // In a template "." means the object itself. For buddy, which refers to a component, it resolves
  // to the Mover on that object.
  Write("templates/Ball.json", R"({"name": "Ball", "components": [
      {"type": "Mover", "number": 2, "target": ".", "buddy": "."},
      {"type": "MeshRenderer", "mesh": "Sphere", "material": "Red"}]})");
  // Manager's references use three forms: a path from a root object (Field/Spawn), an id with a
  // leading # (#cam), and an object with a component type. Assets are named without folder or
  // extension.
  Write("scenes/main.json", R"({
    "name": "Main",
    "objects": [
      {"name": "Cam", "id": "cam", "tag": "MainCamera", "components": [{"type": "Camera", "projection": "Orthographic"}]},
      {"name": "Field", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        {"name": "Spawn", "active": false}
      ]},
      {"name": "Manager", "components": [{"type": "Mover", "enabled": false,
        "speed": 7.5, "number": 4, "mode": "Merge", "tint": [1, 0.5, 0],
        "numbers": [2, 4, 8], "points": [{"at": [1, 1, 1], "weight": 2}],
        "target": "Field/Spawn", "camera": "#cam", "buddy": {"object": "Manager", "component": "Mover"},
        "prefab": "Ball", "tuning": "Tuning"}]}
    ]})");

  Scene* scene = Platform::SceneLoader::Load(engine, "main");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetName(), "Main");
  EXPECT_EQ(engine.GetActiveScene(), scene);
  // Nested objects count too: Cam, Field, Spawn and Manager.
  ASSERT_EQ(scene->GetObjectCount(), 4u);
  SceneObject* manager = scene->FindObject("Manager");
  SceneObject* field = scene->FindObject("Field");
  SceneObject* spawn = scene->FindObject("Spawn");
  auto* m = manager->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->IsEnabled());
  EXPECT_EQ(m->speedSeenAtCreate, 7.5f);  // fields are in place before OnCreate
  EXPECT_EQ(m->number, 4);
  EXPECT_EQ(m->mode, Mode::Merge);
  // Three numbers are enough for a color; alpha becomes 1.
  EXPECT_EQ(m->tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(m->numbers, (std::vector<int>{2, 4, 8}));
  ASSERT_EQ(m->points.size(), 1u);
  EXPECT_EQ(m->points[0].weight, 2.0f);
  EXPECT_EQ(m->target.Get(), spawn);
  EXPECT_EQ(m->camera.Get(), scene->FindObject("Cam")->GetComponent<Camera>());
  EXPECT_EQ(m->buddy.Get(), m);
  EXPECT_EQ(field->GetLayer(), 3);
  EXPECT_EQ(field->GetTransform().GetPosition(), Vector3(1, 2, 3));
  EXPECT_FALSE(spawn->IsActiveInHierarchy());
  EXPECT_EQ(Camera::Main(), m->camera.Get());
  EXPECT_TRUE(Camera::Main()->IsOrthographic());

  ASSERT_TRUE(m->tuning);
  EXPECT_EQ(m->tuning->level, 3);
  ASSERT_EQ(m->tuning->colors.size(), 2u);
  EXPECT_EQ(m->tuning->colors[0]->GetMainColor(), Color::Red());
  EXPECT_EQ(m->tuning->colors[1]->GetMainColor(), Color::Blue());
  // Compares pointers: the material reached through Tuning is the very one the library hands out,
  // not an equal copy.
  EXPECT_EQ(m->tuning->colors[0], Platform::GetAssets(engine).Get<Material>("Red"));  // shared, loaded once

  // The template clones with references into the clone, and each clone's material can be its own.
  ASSERT_TRUE(m->prefab);
  SceneObject& ball = engine.Instantiate(*m->prefab, {0, 5, 0}, Quaternion::Identity());
  auto* bm = ball.GetComponent<Mover>();
  EXPECT_EQ(bm->number, 2);
  // Both references must lead to this clone, not to the template or to another clone.
  EXPECT_EQ(bm->target.Get(), &ball);
  EXPECT_EQ(bm->buddy.Get(), bm);
  auto* renderer = ball.GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->GetMesh(), MeshKind::Sphere);
  // Changing the color through the renderer must leave the library's Red alone, or every other
  // user of Red would turn green. The next two checks read the shared material after the change.
  renderer->GetMaterial().SetMainColor(Color::Green());
  EXPECT_EQ(Platform::GetAssets(engine).Get<Material>("Red")->GetMainColor(), Color::Red());
  EXPECT_FLOAT_EQ(Platform::GetAssets(engine).Get<Material>("Red")->GetFloat("_FillValue"), 0.5f);
}

// One broken scene file and a fragment its error must contain. Most fragments leave out the file
// name, which the first two rows check.
struct BrokenCase {
  const char* scene;
  const char* expected;  // part of the logged message
};

TEST_F(SceneLoaderTest, BrokenScenesAreReportedWithFileAndPathAndCreateNothing) {
  // Indices in the paths count from zero, so the fourth object is objects[3]. In that row three
  // empty objects and a valid Camera come before the bad field, and none of them may remain after
  // the failure. The last two rows fail earlier, on the top-level value and on the JSON syntax.
  const BrokenCase cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "fast"}]}]})",
       "scenes/broken.json: objects[0].components[0].speed: expected a number, found a string"},
      {R"({"objects": [{}, {}, {}, {"components": [{"type": "Camera"}, {"type": "Mover", "speed": true}]}]})",
       "scenes/broken.json: objects[3].components[1].speed: expected a number"},
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
       "objects[0].components[0].type: unknown component type 'Nope'"},
      {R"({"objects": [{"components": [{"type": "Mover", "sped": 3}]}]})",
       "objects[0].components[0].sped: unknown field"},
      {R"({"objects": [{"components": [{"type": "Mover", "mode": "Flying"}]}]})",
       "expected one of Idle, Moving, Merge"},
      {R"({"objects": [{"components": [{"type": "Mover", "numbers": [1, 2.5]}]}]})",
       "numbers[1]: expected a whole number"},
      {R"({"objects": [{"components": [{"type": "Mover", "number": 3000000000}]}]})",
       "number: 3000000000 is out of range (the largest is 2147483647)"},
      {R"({"objects": [{"components": [{"type": "Mover", "target": "Missing/Child"}]}]})",
       "no object 'Missing/Child'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Mover", "camera": "A"}]}]})",
       "has no component of the type"},
      {R"({"objects": [{"components": [{"type": "Mover", "prefab": "Absent"}]}]})",
       "template 'Absent' could not be loaded"},
      {R"({"objects": [{"components": [{"type": "Mover", "tuning": "../secrets"}]}]})",
       "could not be loaded"},
      {R"({"objects": [{"children": [{"layer": 40}]}]})",
       "objects[0].children[0].layer: expected a layer from 0 to 31"},
      {R"({"objects": [{"colour": 1}]})", "objects[0].colour: unknown object key"},
      {R"({"objects": [{"components": [{"type": "Mover", "points": [{"at": [1, 2]}]}]}]})",
       "points[0].at: expected [x, y, z]"},
      {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "id 'x' is used twice"},
      {R"({"objects": [1]})", "objects[0]: expected an object"},
      {R"([1, 2])", "expected a scene object"},
      {R"({"objects": [{"name": "A"}], )", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // Created anew for each case, so a message logged for an earlier scene cannot count for this
    // one.
    LogCapture capture;
    // Every case overwrites the same file, so each load has to read it from disk again.
    Write("scenes/broken.json", c.scene);
    EXPECT_EQ(Platform::SceneLoader::Load(engine, "broken"), nullptr) << c.scene;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected))
        << "missing: " << c.expected << "\nfor " << c.scene;
    // A failed load must leave neither objects nor an empty scene. This also gives the next case a
    // clean start.
    EXPECT_EQ(ObjectCount(), 0u) << c.scene;
    EXPECT_EQ(engine.GetSceneCount(), 0u);
  }
}

TEST_F(SceneLoaderTest, FailedLoadKeepsTheScenesAlreadyLoaded) {
  Write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
  // Half is valid and comes before the error, so it would be found afterwards if objects were
  // added to the engine while the file was still being checked.
  Write("scenes/bad.json",
        R"({"objects": [{"name": "Half"}, {"components": [{"type": "Mover", "speed": null}]}]})");
  ASSERT_NE(Platform::SceneLoader::Load(engine, "good"), nullptr);
  LogCapture capture;
  EXPECT_EQ(Platform::SceneLoader::Load(engine, "bad"), nullptr);
  // The load uses the default mode, which replaces scenes on success; the old scene may go only
  // once the new one is known to be good.
  EXPECT_EQ(engine.GetSceneCount(), 1u);
  EXPECT_NE(engine.GetSceneAt(0).FindObject("Keep"), nullptr);
  EXPECT_EQ(engine.FindSceneObject("Half"), nullptr);
}

TEST_F(SceneLoaderTest, SingleLoadReplacesScenesAdditiveKeepsThem) {
  Write("scenes/a.json", R"({"objects": [{"name": "A"}]})");
  Write("scenes/b.json", R"({"objects": [{"name": "B"}]})");
  Platform::SceneLoader::Load(engine, "a");
  Platform::SceneLoader::Load(engine, "b", Platform::SceneLoadMode::Additive);
  // The scene counts are read after a frame, so the test does not demand that a replacement is
  // finished inside Load.
  engine.RunFrame();
  EXPECT_EQ(engine.GetSceneCount(), 2u);
  // No mode is given, so this replaces both loaded scenes, including the earlier copy of a: the
  // count falls from 2 to 1 and B is gone.
  Platform::SceneLoader::Load(engine, "a");
  engine.RunFrame();
  EXPECT_EQ(engine.GetSceneCount(), 1u);
  EXPECT_EQ(engine.FindSceneObject("B"), nullptr);
}

TEST_F(SceneLoaderTest, BrokenAssetsAreReportedOnceAndSelfReferenceIsCaught) {
  Write("data/Bad.json", R"({"type": "Tuning", "level": "high"})");
  Write("data/Untyped.json", R"({"level": 1})");
  // The template's own Mover asks for Loop as its prefab, so loading Loop needs Loop before it is
  // complete. This has to end in an error and not in endless recursion.
  Write("templates/Loop.json", R"({"components": [{"type": "Mover", "prefab": "Loop"}]})");
  LogCapture capture;
  EXPECT_EQ(Platform::GetAssets(engine).GetDataAsset("Bad"), nullptr);
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error, "data/Bad.json: level: expected a whole number, found a string"));
  // The second request must fail from memory. The count below has to be taken before Untyped is
  // requested, because that logs an error of its own.
  EXPECT_EQ(Platform::GetAssets(engine).GetDataAsset("Bad"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);  // not read and reported again
  EXPECT_EQ(Platform::GetAssets(engine).GetDataAsset("Untyped"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "data/Untyped.json: type: missing"));
  EXPECT_EQ(Platform::GetAssets(engine).GetTemplate("Loop"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "refers to itself"));
}

}  // namespace
}  // namespace Platform
