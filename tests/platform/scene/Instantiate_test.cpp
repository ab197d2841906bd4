// Cloning objects: fields are copied, references inside the clone point into the clone.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
namespace {

// Carries no data; it gives typed component references something to point at, told apart by
// address alone.
struct Target : Component {};

// The test sets number and label to values other than these defaults, so a field the clone failed
// to copy would show.
struct Holder : Component {
  int number = 25;
  std::string label = "x";
  std::vector<Vector3> points;
  Ref<SceneObject> child;
  Ref<Target> inside;
  Ref<Target> outside;
  // Left out of Describe on purpose of the check: it is not a described field, so a clone's count
  // of 1 comes from its own OnCreate.
  int created = 0;
  void OnCreate() override { ++created; }
  void Describe(FieldVisitor& v) override {
    // The base describes its own fields first; an override that skips this call hides them from
    // the visitor.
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
  // Puts the kid inside the cloned tree. "Elsewhere" gets no parent, which is what makes
  // references to it external.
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

  // The given position is for the clone's root. The kid keeps its local (0, 1, 0), so it ends at
  // (5, 0, 0) + (0, 1, 0) = (5, 1, 0), as checked below.
  SceneObject& clone = engine.Instantiate(original, {5, 0, 0}, Quaternion::Identity());
  auto* ch = clone.GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(clone.GetName(), "Ball(Clone)");
  EXPECT_EQ(clone.GetLayer(), 7);
  EXPECT_EQ(ch->number, 8);
  EXPECT_EQ(ch->label, "eight");
  EXPECT_EQ(ch->points, h.points);
  EXPECT_EQ(ch->created, 1);
  // Must hold before GetChild(0) is used on the next line.
  ASSERT_EQ(clone.GetTransform().GetChildCount(), 1u);
  SceneObject& cloneKid = clone.GetTransform().GetChild(0).GetSceneObject();
  // The reference has to name the clone's kid; still naming the original's would tie the two trees
  // together.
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
  // The clone takes over the original's own inactive flag; the pool above it is active, so the
  // parent is not the cause.
  EXPECT_FALSE(clone.IsActiveSelf());
  EXPECT_EQ(clone.GetTransform().GetParent(), &pool.GetTransform());
  EXPECT_EQ(clone.GetComponent<Holder>()->created, 1);  // created even while inactive
  EXPECT_FALSE(clone.GetComponent<Holder>()->IsActiveAndEnabled());
}

enum class Mood { Calm, Angry, Sleepy };
// Maps an enum's names to numbers for field visitors. The overload is chosen by the parameter's
// type, and its value is unused.
std::span<const EnumEntry> EnumEntries(Mood) {
  // Static, because the returned span only points at the array and would dangle if it were local
  // to the call.
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 2}};
  return entries;
}

// An asset is held by shared pointer, and the clone is expected to share the same one rather than
// get its own.
struct Tint : Asset {};

// A record with every kind of field, nested in lists and records of a component.
struct Step {
  // The test fills Step by position, so reordering these members means reordering its braces as
  // well.
  Mood mood = Mood::Calm;
  std::string text;
  Quaternion turn;
  Color color = Color::White();
  std::uint32_t count = 0;
  Ref<SceneObject> who;
  std::vector<std::string> words;
  // Not an override: a record is no component and has no base fields to pass on.
  void Describe(FieldVisitor& v) {
    v.Field("mood", mood);
    v.Field("text", text);
    v.Field("turn", turn);
    v.Field("color", color);
    v.Field("count", count);
    v.Field("who", who);
    v.Field("words", words);
  }
};
// Holds the same record both directly and in a list, so references are remapped at both depths.
struct Plan {
  Step first;
  std::vector<Step> steps;
  void Describe(FieldVisitor& v) {
    v.Field("first", first);
    v.Field("steps", steps);
  }
};

struct Planner : Component {
  Plan plan;
  std::vector<std::vector<int>> grid;
  std::shared_ptr<Tint> tint;
  Vector2 size;
  Vector4 extra;
  bool flag = false;
  float speed = 0.0f;
  Ref<Planner> neighbour;
  // A member added to this class must be named here too, or the visitor will not see it.
  void Describe(FieldVisitor& v) override {
    Component::Describe(v);
    v.Field("plan", plan);
    v.Field("grid", grid);
    v.Field("tint", tint);
    v.Field("size", size);
    v.Field("extra", extra);
    v.Field("flag", flag);
    v.Field("speed", speed);
    v.Field("neighbour", neighbour);
  }
};

// Every kind of field, in records inside lists inside records, comes over whole; references into
// the tree point into the clone wherever they sit, others stay. The tree is wide enough for the
// remap to be searched rather than scanned.
TEST(Instantiate, CopiesEveryKindOfFieldAndRemapsReferencesWhereverTheySit) {
  Engine engine;
  auto& root = engine.CreateSceneObject("Root");
  auto& outsider = engine.CreateSceneObject("Outsider");
  auto tint = std::make_shared<Tint>();
  std::vector<Planner*> planners;
  // All kids are made before any is filled in, since the second loop refers ahead: kid 0 points at
  // kid 1, which must exist by then.
  for (int i = 0; i < 12; ++i) {
    auto& kid = engine.CreateSceneObject("Kid" + std::to_string(i));
    kid.GetTransform().SetParent(&root.GetTransform(), false);
    planners.push_back(&kid.AddComponent<Planner>());
  }
  for (int i = 0; i < 12; ++i) {
    Planner& p = *planners[i];
    // Text and turn vary with i, so values swapped between kids would be noticed. The second word
    // has 31 characters, beyond the inline buffer of common std::string implementations, so it
    // lives on the heap.
    p.plan.first = {Mood::Angry,
                    "first " + std::to_string(i),
                    Quaternion::Euler(0, 10.0f * i, 0),
                    Color(0.5f, 0.25f, 0.125f, 1),
                    3u,
                    Ref<SceneObject>(root),
                    {"a", "long enough to leave the buffer"}};
    p.plan.steps.resize(2);
    // Points at the next kid in a ring: kid 3 at kid 4, and kid 11 wraps round to kid 0.
    p.plan.steps[0] = {Mood::Sleepy,
                       "inside",
                       Quaternion::Identity(),
                       Color::White(),
                       7u,
                       Ref<SceneObject>(planners[(i + 1) % 12]->GetSceneObject()),
                       {}};
    // The counterpart to the step before it: this reference leaves the tree and must come through
    // unchanged.
    p.plan.steps[1] = {
        Mood::Calm, "outside", Quaternion::Identity(), Color::White(), 9u, Ref<SceneObject>(outsider), {"x"}};
    // The empty middle list checks that empty entries keep their place instead of being dropped.
    p.grid = {{1, 2}, {}, {3}};
    p.tint = tint;
    p.size = {1, 2};
    p.extra = {1, 2, 3, 4};
    p.flag = true;
    p.speed = 2.5f + i;
    // The previous kid in the ring. Adding 11 instead of subtracting 1 keeps the index from going
    // negative: kid 0 gives 11, kid 5 gives 16 % 12 = 4.
    p.neighbour = *planners[(i + 11) % 12];
  }

  SceneObject& clone = engine.Instantiate(root);
  ASSERT_EQ(clone.GetTransform().GetChildCount(), 12u);
  // Finds the counterpart of planner i by child index, so the checks also rely on the clone
  // keeping its children in order.
  auto cloned = [&](int i) {
    return clone.GetTransform()
        .GetChild(static_cast<std::size_t>(i))
        .GetSceneObject()
        .GetComponent<Planner>();
  };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const Planner& o = *planners[i];
    const Planner& c = *cloned(i);
    EXPECT_EQ(c.plan.first.mood, Mood::Angry);
    EXPECT_EQ(c.plan.first.text, o.plan.first.text);
    EXPECT_EQ(c.plan.first.turn, o.plan.first.turn);
    EXPECT_EQ(c.plan.first.color, o.plan.first.color);
    EXPECT_EQ(c.plan.first.count, 3u);
    // A reference to the tree's root counts as inside the tree and becomes the clone's root.
    EXPECT_EQ(c.plan.first.who.Get(), &clone);
    EXPECT_EQ(c.plan.first.words, o.plan.first.words);
    ASSERT_EQ(c.plan.steps.size(), 2u);
    EXPECT_EQ(c.plan.steps[0].mood, Mood::Sleepy);
    EXPECT_EQ(c.plan.steps[0].count, 7u);
    // The neighbour must be a cloned kid too: for i = 11 that is the clone's kid 0.
    EXPECT_EQ(c.plan.steps[0].who.Get(), &cloned((i + 1) % 12)->GetSceneObject());
    EXPECT_EQ(c.plan.steps[1].text, "outside");
    EXPECT_EQ(c.plan.steps[1].who.Get(), &outsider);
    EXPECT_EQ(c.plan.steps[1].words, std::vector<std::string>{"x"});
    EXPECT_EQ(c.grid, o.grid);
    // Pointer equality: the asset is shared with the original.
    EXPECT_EQ(c.tint, tint);
    EXPECT_EQ(c.size, o.size);
    EXPECT_EQ(c.extra, o.extra);
    EXPECT_TRUE(c.flag);
    // Exact comparison is fine because the value is copied, not recalculated.
    EXPECT_EQ(c.speed, o.speed);
    EXPECT_EQ(c.neighbour.Get(), cloned((i + 11) % 12));
  }
}

}  // namespace
}  // namespace Platform
