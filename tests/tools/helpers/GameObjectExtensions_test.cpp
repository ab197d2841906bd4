#include "tools/helpers/GameObjectExtensions.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace {

using Korvane::Tools::GameObjectExtensions::KVGetComponentNoAlloc;
using Platform::TypeIdOf;

class Shape : public Platform::Component {};
class Round : public Shape {};
class Unrelated : public Platform::Component {};

// Both forms find the first component that is of the type asked for or derived from it.
TEST(KVGetComponentNoAlloc, TypeIdAndGenericFormsFindDerivedTypesAlike) {
  Platform::Engine engine;
  Platform::SceneObject& o = engine.CreateSceneObject("o");
  Unrelated& unrelated = o.AddComponent<Unrelated>();
  Round& round = o.AddComponent<Round>();
  Shape& shape = o.AddComponent<Shape>();

  EXPECT_EQ(KVGetComponentNoAlloc(o, TypeIdOf<Shape>()), &round);
  EXPECT_EQ(KVGetComponentNoAlloc<Shape>(o), &round);
  EXPECT_EQ(KVGetComponentNoAlloc(o, TypeIdOf<Platform::Component>()), &unrelated);
  EXPECT_EQ(KVGetComponentNoAlloc(o, TypeIdOf<Round>()), &round);

  engine.Destroy(round);  // pending destruction: skipped at once
  EXPECT_EQ(KVGetComponentNoAlloc(o, TypeIdOf<Shape>()), &shape);
  EXPECT_EQ(KVGetComponentNoAlloc(o, TypeIdOf<Round>()), nullptr);
  EXPECT_EQ(KVGetComponentNoAlloc(o, nullptr), nullptr);
}

}  // namespace
