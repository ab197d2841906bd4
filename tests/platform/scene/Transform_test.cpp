// Cached world matrices: a transform's matrix is rebuilt only after it, a parent or its parenting
// changed, and always equals the chain of local placements; listeners hear of each staleness once.

#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// The world matrix built from scratch up the hierarchy.
Matrix4x4 Chain(const Transform& t) {
  // The matrix starts from t's own placement. Each parent's matrix then goes on the left, so the
  // root's ends up outermost and a point passes through the child's placement first. A transform
  // without a parent skips the loop and returns its local matrix alone.
  Matrix4x4 m = Matrix4x4::TRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
  for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
    m = Matrix4x4::TRS(p->GetLocalPosition(), p->GetLocalRotation(), p->GetLocalScale()) * m;
  return m;
}

// The tolerance is absolute, per element, so it suits the small translations used here. The label
// and index in the message tell which case and which cell broke.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << what << ", element " << i;
}

struct StaleCounter : TransformListener {
  int stale = 0;
  int layer = 0;
  void OnWorldMatrixStale(Transform&) override { ++stale; }
  void OnLayerChanged(Transform&) override { ++layer; }
};

// Root holds Parent, which holds Child, and Other stands apart as a second root to move Child to.
// The engine has to stay the first member, because the references below are initialized from it.
struct Family {
  Engine engine;
  SceneObject& root = engine.CreateSceneObject("Root");
  SceneObject& parent = engine.CreateSceneObject("Parent");
  SceneObject& child = engine.CreateSceneObject("Child");
  SceneObject& other = engine.CreateSceneObject("Other");
  Family() {
    parent.GetTransform().SetParent(&root.GetTransform(), false);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    root.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // With this scale, Child's local offset of (0.5, 0, -1) becomes (1, 0, -2) before Parent's
    // turn and Root's position are applied.
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0.5f, 0, -1});
    other.GetTransform().SetLocalPosition({-4, 0, 0});
    other.GetTransform().SetLocalScale({3, 1, 1});
  }
};

TEST(TransformWorldMatrix, FollowsEveryChangeUpTheHierarchyOnceRead) {
  LogCapture quiet;
  struct Case {
    const char* what;
    std::function<void(Family&)> change;
  };
  const Case cases[] = {
      {"the grandparent moves",
       [](Family& f) {
         f.root.GetTransform().SetLocalPosition({-3, 1, 0});
       }},
      {"the parent turns",
       [](Family& f) {
         f.parent.GetTransform().SetLocalEulerAngles({10, 0, 80});
       }},
      {"the parent scales",
       [](Family& f) {
         f.parent.GetTransform().SetLocalScale({1, 3, 1});
       }},
      {"the child moves in world space",
       [](Family& f) {
         f.child.GetTransform().SetPosition({7, 7, 7});
       }},
      {"re-parented keeping its world placement",
       [](Family& f) { f.child.GetTransform().SetParent(&f.other.GetTransform(), true); }},
      {"re-parented keeping its local placement",
       [](Family& f) { f.child.GetTransform().SetParent(&f.other.GetTransform(), false); }},
      {"made a root", [](Family& f) { f.child.GetTransform().SetParent(nullptr, false); }},
      {"its branch deactivated, moved and activated again",
       [](Family& f) {
         // The turn of Root comes while Parent is inactive, so staleness has to reach Child
         // through an inactive branch, or the cached matrix would be wrong after activation.
         f.parent.SetActive(false);
         f.root.GetTransform().SetLocalEulerAngles({0, 45, 0});
         f.parent.SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    // A new family for each case keeps one change from adding to the next.
    Family f;
    // Read first, so the cache holds the old placement when the change comes.
    ExpectNear(f.child.GetTransform().LocalToWorldMatrix(), Chain(f.child.GetTransform()), "before");
    c.change(f);
    // The expected matrix is built from the local values as they stand after the change, so this
    // compares the cache with the hierarchy and not with a fixed placement.
    ExpectNear(f.child.GetTransform().LocalToWorldMatrix(), Chain(f.child.GetTransform()), c.what);
    ExpectNear(f.parent.GetTransform().LocalToWorldMatrix(), Chain(f.parent.GetTransform()), c.what);
  }
}

TEST(TransformWorldMatrix, ListenersHearOfEachStalenessOnceAndOfLayerChanges) {
  Family f;
  StaleCounter counter;
  f.child.GetTransform().AddListener(counter);
  // This read makes the matrix fresh. Only the step from fresh to stale is reported, so the move
  // of Root below counts once.
  f.child.GetTransform().LocalToWorldMatrix();
  f.root.GetTransform().SetLocalPosition({0, 0, 1});
  f.parent.GetTransform().SetLocalPosition({0, 1, 0});  // already stale: not told again
  EXPECT_EQ(counter.stale, 1);
  // Reading again makes the matrix fresh, so the re-parenting that follows can be counted as a
  // second staleness.
  f.child.GetTransform().LocalToWorldMatrix();
  f.child.GetTransform().SetParent(&f.other.GetTransform(), false);
  EXPECT_EQ(counter.stale, 2) << "re-parenting makes it stale";
  f.other.GetTransform().LocalToWorldMatrix();  // reading a parent leaves the child stale
  // Child has not been read since it was re-parented, so moving its new parent reports nothing and
  // the count stays at 2.
  f.other.GetTransform().SetLocalPosition({1, 1, 1});
  EXPECT_EQ(counter.stale, 2);
  f.child.SetLayer(4);
  EXPECT_EQ(counter.layer, 1);
  f.child.GetTransform().RemoveListener(counter);
  f.child.GetTransform().LocalToWorldMatrix();
  f.root.GetTransform().SetLocalPosition({5, 5, 5});
  EXPECT_EQ(counter.stale, 2) << "a removed listener hears nothing";
}

}  // namespace
}  // namespace Platform
