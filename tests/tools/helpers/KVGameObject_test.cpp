/*
 * Checks distance and overlap helpers on boxes laid out along the x axis, where gaps can be worked
 * out by hand. It also covers the answer for a missing collider and the overlap query of a
 * character mover, including what that logs.
 */
#include "tools/helpers/KVGameObject.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace {

using namespace Korvane::Tools;

class KVGameObjectTest : public ::testing::Test {
 protected:
  Platform::BoxShape& Box(const char* name, Platform::Vector3 position, float width) {
    Platform::SceneObject& object = engine.CreateSceneObject(name);
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<Platform::BoxShape>();
    box.SetSize({width, 1.0f, 1.0f});
    return box;
  }
  Platform::Engine engine;
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(engine);
};

TEST_F(KVGameObjectTest, DistancesSubtractBothHalfWidths) {
  auto& a = Box("a", {0, 0, 0}, 2.0f);
  auto& b = Box("b", {5, 0, 0}, 4.0f);
  // Centres 5 apart, half widths 1 and 2: 5 - 1 - 2 = 2.
  EXPECT_FLOAT_EQ(KVGameObject::DistanceBetweenColliders(&a, &b), 2.0f);
  EXPECT_FLOAT_EQ(KVGameObject::DistanceBetweenObjects(a.GetSceneObject(), b.GetSceneObject()), 2.0f);
  EXPECT_FALSE(KVGameObject::AreOverLapping({0, 0, 0}, {5, 0, 0}, a, b));
  // The positions passed in count, not where the boxes stand: b is still at x = 5.
  EXPECT_TRUE(KVGameObject::AreOverLapping({0, 0, 0}, {3.1f, 0, 0}, a, b));  // gap 0.1 < 0.2
  // The gap of 2 is too wide for the default threshold but lies under 2.5.
  EXPECT_TRUE(KVGameObject::AreOverLapping({0, 0, 0}, {5, 0, 0}, a, b, 2.5f));
}

TEST_F(KVGameObjectTest, MissingColliderIsTheLargestFloat) {
  auto& a = Box("a", {0, 0, 0}, 1.0f);
  Platform::SceneObject& bare = engine.CreateSceneObject("bare");
  // With the largest float as the answer, a "nearer than" test treats a missing collider as far
  // away.
  EXPECT_EQ(KVGameObject::DistanceBetweenColliders(&a, nullptr), std::numeric_limits<float>::max());
  EXPECT_EQ(KVGameObject::DistanceBetweenObjects(bare, a.GetSceneObject()),
            std::numeric_limits<float>::max());
}

TEST_F(KVGameObjectTest, OverlapTestLogsTheMoverRadiusOncePerCall) {
  Box("wall", {3, 0, 0}, 1.0f);
  Platform::SceneObject& hero = engine.CreateSceneObject("hero");
  auto& mover = hero.AddComponent<Platform::CharacterMover>();
  mover.SetRadius(0.5f);
  Platform::LogCapture log;
  // The wall starts at x = 2.5. A radius of 0.5 reaches 2.7 from 2.2, but only -2.5 from -3.
  EXPECT_TRUE(KVGameObject::IsOverlapping({2.2f, 0, 0}, mover, Platform::Layers::AllMask));
  EXPECT_FALSE(KVGameObject::IsOverlapping({-3, 0, 0}, mover, Platform::Layers::AllMask));
  // One message per call, whether or not something overlaps.
  EXPECT_EQ(log.Count(Platform::LogLevel::Information), 2u);
  EXPECT_TRUE(log.Contains("CHCH extents0.5"));
}

}  // namespace
