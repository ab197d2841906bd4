// The kit's components in files: what each needs beside it is a load warning that says what to add,
// and numbers out of range are errors that name the range and the unit.

#include "engine/EngineComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "tools/ToolsComponents.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Gives each test an engine whose registry knows the platform, tools and engine components, so
// scene text can name them by type.
class EngineComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
    Korvane::Tools::RegisterToolsComponents(Platform::GetRegistry(engine));
    Korvane::Engine::RegisterEngineComponents(Platform::GetRegistry(engine));
  }
  // Loads one object with these components; whether it loaded.
  bool Load(const std::string& components) {
    // The collected errors are dropped: callers get only success or failure and check the wording
    // through a LogCapture.
    Platform::LoadErrors errors;
    return Platform::SceneLoader::LoadFromText(
               engine, R"({"objects": [{"name": "Bot", "components": [)" + components + "]}]}",
               "scenes/bot.json", Platform::SceneLoadMode::Additive, &errors) != nullptr;
  }
  Platform::Engine engine;
};

TEST_F(EngineComponentsTest, AMissingPartOfACharacterIsAWarningThatSaysWhatToAdd) {
  // A complete AI character apart from its abilities. Each case appends what it needs to this
  // text, or leaves it out to test a component alone.
  const std::string body = R"({"type": "PhysicsBody", "bodyType": "Kinematic"}, {"type": "BoxShape"},
      {"type": "KVKinematicRBController"}, {"type": "Character"}, {"type": "AIBrain", "States": [{"StateName": "Idle"}]})";
  const struct {
    std::string components;
    // Only a part of the expected message; the check is a substring search.
    const char* warning;  // nullptr: none
  } cases[] = {
      // A patrolling walker without its walking ability would stand still.
      {body + R"(, {"type": "AIActionPatrol"})",
       "(AIActionPatrol on 'Bot'): needs a CharacterMovement (its walking ability) on its object or an "
       "ancestor; "
       "add {\"type\": \"CharacterMovement\"} beside the Character"},
      {body + R"(, {"type": "CharacterMovement"}, {"type": "AIActionPatrol"})", nullptr},
      {R"({"type": "Character"})", "(Character on 'Bot'): needs a controller"},
      {R"({"type": "KVKinematicRBController"})", "needs a PhysicsBody on its object; add"},
      // A steering action steers the air walker unless told otherwise.
      {body + R"(, {"type": "CharacterMovement"}, {"type": "AIActionMoveTowardsTarget"})",
       "needs a CharacterAirMovement (its _movementType is Air, the default)"},
      {body +
           R"(, {"type": "CharacterMovement"}, {"type": "AIActionMoveTowardsTarget", "_movementType": "Ground"})",
       nullptr},
      {body + R"(, {"type": "AIActionShoot"})", "needs a CharacterHandleWeapon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    // A new capture for each case, so warnings from earlier cases do not count against the ones
    // that expect none.
    LogCapture capture;
    // A missing companion is reported but does not stop the object from loading.
    EXPECT_TRUE(Load(c.components));
    if (c.warning == nullptr) {
      // Stricter than the other branch: no warning of any kind may appear, whereas the other cases
      // accept further warnings beside the expected one.
      EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    } else {
      // The index is left open because it varies: after the five components of `body` the added
      // action is components[5], while a lone Character is components[0].
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string("scenes/bot.json: objects[0].components[")))
          << "the warning names the file and the component";
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning)) << "missing: " << c.warning;
    }
  }
}

TEST_F(EngineComponentsTest, OutOfRangeKitNumbersNameTheRangeAndTheSurprisingUnit) {
  // One capture serves all four loads; the field name in each message tells them apart.
  LogCapture capture;
  // 1e308 still fits a double but not a float, so the value has to be checked before it is
  // narrowed.
  EXPECT_FALSE(Load(R"({"type": "CharacterMovement", "WalkSpeed": 1e308})"));
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error, "WalkSpeed: 1e+308 is out of range (the largest is 3.40282e+38)"));
  // One more than the largest 32-bit int, so an unchecked conversion could not keep the value.
  EXPECT_FALSE(Load(R"({"type": "Health", "InitialHealth": 2147483648})"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "InitialHealth: 2147483648 is out of range (the largest is 2147483647)"));
  // The lower bound is tested here, and the message must also state the unit, because the number
  // is not in plain units per second.
  EXPECT_FALSE(Load(R"({"type": "Projectile", "Speed": -20})"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Speed: -20 is out of range (the smallest is 0); the unit is tenths of a unit "
                               "per second"));
  // Names in a layer list are looked up one by one, and the error gives the position of the
  // unknown one.
  EXPECT_FALSE(Load(R"({"type": "Character", "OpponentLayerMask": ["Enemy"]})"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "OpponentLayerMask[0]: no layer is named 'Enemy'"));
}

}  // namespace
