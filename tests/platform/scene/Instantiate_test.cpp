// Cloning objects: fields are copied, references inside the clone point into the clone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
namespace {

struct Target : Component {};

struct Holder : Component {
  int number = 25;
  std::string label = "x";
  std::vector<Vector3> points;
  Ref<SceneObject> child;
  Ref<Target> inside;
  Ref<Target> outside;
  int created = 0;
  void OnCreate() override { ++created; }
  void Describe(FieldVisitor& v) override {
    Component::Describe(v);
    v.Field("number", number);
    v.Field("label", label);
    v.Field("points", points);
    v.Field("child", child);
    v.Field("inside", inside);
    v.Field("outside", outside);
  }
};

TEST(Instantiate, CopiesFieldsAndRemapsReferencesIntoTheClone) {
  Engine engine;
  auto& original = engine.CreateSceneObject("Ball");
  auto& kid = engine.CreateSceneObject("Kid");
  kid.GetTransform().SetParent(&original.GetTransform());
  kid.GetTransform().SetLocalPosition({0, 1, 0});
  auto& elsewhere = engine.CreateSceneObject("Elsewhere");
  auto& h = original.AddComponent<Holder>();
  auto& t = kid.AddComponent<Target>();
  h.number = 8;
  h.label = "eight";
  h.points = {{1, 2, 3}};
  h.child = kid;
  h.inside = t;
  h.outside = elsewhere.AddComponent<Target>();
  original.SetLayer(7);

  SceneObject& clone = engine.Instantiate(original, {5, 0, 0}, Quaternion::Identity());
  auto* ch = clone.GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(clone.GetName(), "Ball(Clone)");
  EXPECT_EQ(clone.GetLayer(), 7);
  EXPECT_EQ(ch->number, 8);
  EXPECT_EQ(ch->label, "eight");
  EXPECT_EQ(ch->points, h.points);
  EXPECT_EQ(ch->created, 1);
  ASSERT_EQ(clone.GetTransform().GetChildCount(), 1u);
  SceneObject& cloneKid = clone.GetTransform().GetChild(0).GetSceneObject();
  EXPECT_EQ(ch->child.Get(), &cloneKid);
  EXPECT_EQ(ch->inside.Get(), cloneKid.GetComponent<Target>());
  EXPECT_EQ(ch->outside.Get(), h.outside.Get());  // outside the tree: kept
  EXPECT_EQ(cloneKid.GetTransform().GetPosition(), Vector3(5, 1, 0));
  EXPECT_TRUE(ch->IsActiveAndEnabled());
}

TEST(Instantiate, InactiveOriginalGivesInactiveCloneUnderParent) {
  Engine engine;
  auto& original = engine.CreateSceneObject("Pooled");
  original.AddComponent<Holder>();
  original.SetActive(false);
  auto& pool = engine.CreateSceneObject("Pool");
  pool.GetTransform().SetPosition({0, 10, 0});
  SceneObject& clone = engine.Instantiate(original, &pool.GetTransform());
  EXPECT_FALSE(clone.IsActiveSelf());
  EXPECT_EQ(clone.GetTransform().GetParent(), &pool.GetTransform());
  EXPECT_EQ(clone.GetComponent<Holder>()->created, 1);  // created even while inactive
  EXPECT_FALSE(clone.GetComponent<Holder>()->IsActiveAndEnabled());
}

}  // namespace
}  // namespace Platform
