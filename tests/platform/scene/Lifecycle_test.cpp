// Hook order of a small scene over several frames, with objects activated, deactivated and
// destroyed mid-frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Platform {
namespace {

// Hooks append to this shared log, and the tests compare it, whole or filtered, with the sequence
// they expect, so a missing, repeated or misplaced hook shows up. The usual path is to build
// objects with Recorder components, clear the log, change the scene or run frames, then compare. A
// Recorder's action lets a test change the scene from inside a hook, in the middle of a frame or
// of a destruction. Ref handles tell whether an object is gone, which a plain reference can't do
// once its target is freed.
std::vector<std::string> g_log;

// Records every hook as "<object>.<tag>:<Hook>".
class Recorder : public Component {
 public:
  // Tells several recorders on one object apart. It can be set only after AddComponent returns, so
  // OnCreate and OnEnable are logged under "R" even for a component tagged "1" later.
  std::string tag = "R";
  std::function<void(Recorder&, const std::string&)> action;  // runs after recording a hook

 protected:
  // The entry goes in before the action runs, so hooks set off by the action appear after the hook
  // that caused them: "A.1:OnFrame" comes before the "B.R:OnDisable" it triggers. The check is
  // needed because calling an empty std::function throws.
  void Note(const char* hook) {
    g_log.push_back(GetName() + "." + tag + ":" + hook);
    if (action) action(*this, hook);
  }
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnStart() override { Note("OnStart"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
};

// gtest builds a new fixture for each test, so scenes and objects don't carry over. The engine is
// a member and is destroyed after the test body has returned; an action still installed by then
// must not touch the body's locals.
class LifecycleTest : public ::testing::Test {
 protected:
  // The log outlives the fixture, so whatever an earlier test's engine recorded while being torn
  // down has to go before this test adds its own entries.
  void SetUp() override { g_log.clear(); }
  // Fixed step = frame time: exactly one physics step per frame.
  Engine engine{EngineSettings{0.02f, 1}};
};

// The first comparison comes before any frame has run, which proves that both hooks run inside
// AddComponent. The start is held back until the next frame and opens it, ahead of the physics
// step.
TEST_F(LifecycleTest, AddComponentRunsCreateAndEnableAtOnceAndStartBeforeFirstStep) {
  auto& a = engine.CreateSceneObject("A");
  a.AddComponent<Recorder>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.R:OnCreate", "A.R:OnEnable"}));
  g_log.clear();
  engine.RunFrame();
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"A.R:OnStart", "A.R:OnPhysicsStep", "A.R:OnFrame", "A.R:OnLateFrame"}));
}

// One scene is followed through five frames, and each stage builds on the state the last one left:
// B stays inactive from frame 2 until it is woken in frame 3, and C is gone for good. The frame
// count is already raised when hooks run, so the first RunFrame is frame 1.
TEST_F(LifecycleTest, HookSequenceWithMidFrameChanges) {
  auto& a = engine.CreateSceneObject("A");
  auto& b = engine.CreateSceneObject("B");
  auto& c = engine.CreateSceneObject("C");
  auto& a1 = a.AddComponent<Recorder>();
  a1.tag = "1";
  auto& a2 = a.AddComponent<Recorder>();
  a2.tag = "2";
  b.AddComponent<Recorder>();
  c.AddComponent<Recorder>();
  // Taken while C is alive; after frame 2 this handle is the way to ask about C, as the reference
  // c then names a freed object.
  Ref<SceneObject> cRef(c);
  engine.RunFrame();  // frame 1: starts
  g_log.clear();

  // Frame 2: during A.1's OnFrame, deactivate B (already ahead in the order) and destroy C.
  a1.action = [&](Recorder&, const std::string& hook) {
    // The action is called after every hook of A.1, so the hook name picks the moment. At OnFrame
    // the physics steps are over, which is why B and C still show OnPhysicsStep in this frame but
    // no OnFrame.
    if (hook == "OnFrame" && Time::FrameCount() == 2) {
      b.SetActive(false);
      // Destroy disables C inside this call but keeps the object until the frame ends, so C's
      // OnDisable and OnDestroy are logged far apart.
      engine.Destroy(c);
    }
  };
  engine.RunFrame();
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "A.1:OnPhysicsStep", "A.2:OnPhysicsStep", "B.R:OnPhysicsStep", "C.R:OnPhysicsStep",
                       "A.1:OnFrame", "B.R:OnDisable", "C.R:OnDisable",  // disabled at once, then skipped
                       "A.2:OnFrame",                                    // A's second component still runs
                       "A.1:OnLateFrame", "A.2:OnLateFrame",             //
                       "C.R:OnDestroy",                                  // end of frame
                   }));
  EXPECT_TRUE(cRef.IsEmpty());
  g_log.clear();

  // Frame 3: B comes back during A.2's OnLateFrame; it re-enables but does not start again.
  a1.action = nullptr;
  a2.action = [&](Recorder&, const std::string& hook) {
    // A.2 is the last recorder ahead of B in the order, so B's turn for OnLateFrame is still to
    // come when it wakes.
    if (hook == "OnLateFrame") b.SetActive(true);
  };
  engine.RunFrame();
  // B has no OnPhysicsStep or OnFrame here because both passes were over when it woke, and no
  // OnStart because it started in frame 1.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"A.1:OnPhysicsStep", "A.2:OnPhysicsStep", "A.1:OnFrame", "A.2:OnFrame",
                                      "A.1:OnLateFrame", "A.2:OnLateFrame", "B.R:OnEnable",
                                      "B.R:OnLateFrame"}));  // later in the order, so it joins
  g_log.clear();
  a2.action = nullptr;

  // Frame 4: an object created during OnFrame starts next frame, before its first physics step.
  a1.action = [&](Recorder&, const std::string& hook) {
    // Two frames run with this action in place, so the count check is what keeps A.1 from making a
    // second D in frame 5.
    if (hook == "OnFrame" && Time::FrameCount() == 4) engine.CreateSceneObject("D").AddComponent<Recorder>();
  };
  // Both frames go into one log. The first 11 entries belong to frame 4 and the other 13 to frame
  // 5, which opens with D's OnStart.
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"A.1:OnPhysicsStep", "A.2:OnPhysicsStep", "B.R:OnPhysicsStep",  //
                                      "A.1:OnFrame",       "D.R:OnCreate",      "D.R:OnEnable",
                                      "A.2:OnFrame",       "B.R:OnFrame",       "A.1:OnLateFrame",
                                      "A.2:OnLateFrame",   "B.R:OnLateFrame",  // D joins from frame 5
                                      "D.R:OnStart",       "A.1:OnPhysicsStep", "A.2:OnPhysicsStep",
                                      "B.R:OnPhysicsStep", "D.R:OnPhysicsStep", "A.1:OnFrame",
                                      "A.2:OnFrame",       "B.R:OnFrame",       "D.R:OnFrame",
                                      "A.1:OnLateFrame",   "A.2:OnLateFrame",   "B.R:OnLateFrame",
                                      "D.R:OnLateFrame"}));
}

// A component switched off before its first frame keeps its start pending: the frame that runs
// meanwhile neither starts it nor uses the start up, and the first frame after enabling runs
// OnStart ahead of the other frame hooks.
TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabled) {
  auto& a = engine.CreateSceneObject("A");
  auto& r = a.AddComponent<Recorder>();
  r.SetEnabled(false);
  engine.RunFrame();
  EXPECT_FALSE(r.IsStarted());
  // Drops the create, enable and disable entries made so far, so that the OnEnable expected below
  // can only be the one from switching it on again.
  g_log.clear();
  r.SetEnabled(true);
  engine.RunFrame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.R:OnEnable", "A.R:OnStart", "A.R:OnPhysicsStep",
                                             "A.R:OnFrame", "A.R:OnLateFrame"}));
}

// Both activation and destruction pass down the hierarchy, with the parent's hooks ahead of the
// child's every time, on the way back up to active as well.
TEST_F(LifecycleTest, ChildrenFollowParentActivationAndDestruction) {
  auto& parent = engine.CreateSceneObject("P");
  auto& child = engine.CreateSceneObject("C");
  child.GetTransform().SetParent(&parent.GetTransform());
  parent.AddComponent<Recorder>();
  child.AddComponent<Recorder>();
  g_log.clear();
  parent.SetActive(false);
  // The two flags differ on purpose: the child's own setting stays true while its parent holds it
  // inactive, and that is how it comes back when the parent does, without a call on the child.
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_TRUE(child.IsActiveSelf());
  parent.SetActive(true);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"P.R:OnDisable", "C.R:OnDisable", "P.R:OnEnable", "C.R:OnEnable"}));
  g_log.clear();
  Ref<SceneObject> childRef(child);
  engine.Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the end of the frame
  engine.RunFrame();
  // No frame ran before the destruction, so neither recorder has started. The frame still gives
  // them no OnStart or OnFrame, yet OnDestroy runs for both: it depends on having been created,
  // not on having started.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"P.R:OnDisable", "C.R:OnDisable", "P.R:OnDestroy", "C.R:OnDestroy"}));
  EXPECT_FALSE(childRef);
}

// The thrower is created first and so comes ahead of A in the frame order. A's OnFrame entry
// therefore shows that the same pass went on after the exception, not just that a later frame ran.
TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndLoopGoesOn) {
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  LogCapture capture;
  engine.CreateSceneObject("T").AddComponent<Thrower>();
  engine.CreateSceneObject("A").AddComponent<Recorder>();
  engine.RunFrame();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  // The logged error has to name the hook as well as carry the exception's message, so that a
  // failure can be traced to its place.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "OnFrame"));
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "A.R:OnFrame"), g_log.end());
}

// Destroying one component takes it out of lookups and disables it at once, while its OnDestroy
// waits for the end of the next frame. The object itself stays, with no components left.
TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  auto& a = engine.CreateSceneObject("A");
  auto& r = a.AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  engine.RunFrame();
  g_log.clear();
  engine.Destroy(r);
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
  engine.RunFrame();
  // OnDisable comes from the Destroy call and OnDestroy from the frame. Nothing stands between
  // them, so the frame ran no hook on the dying component.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.R:OnDisable", "A.R:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(a.GetComponentCount(), 0u);
}

// The quit hook comes while the component is still enabled, so it can use a whole scene. Shutdown
// then destroys without waiting for another frame.
TEST_F(LifecycleTest, ShutdownCallsApplicationQuitThenTearsDown) {
  engine.CreateSceneObject("A").AddComponent<Recorder>();
  engine.RunFrame();
  g_log.clear();
  engine.Shutdown();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.R:OnApplicationQuit", "A.R:OnDisable", "A.R:OnDestroy"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnload) {
  Scene& first = engine.CreateScene("First");
  auto& keeper = engine.CreateSceneObject("Keeper", first);
  auto& local = engine.CreateSceneObject("Local", first);
  // Has to come before the unload: it moves the keeper out of the first scene, and only what is
  // still in that scene goes down with it.
  engine.DontDestroyOnLoad(keeper);
  Ref<SceneObject> keeperRef(keeper);
  Ref<SceneObject> localRef(local);
  engine.UnloadScene(first);
  engine.RunFrame();
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(localRef);
  EXPECT_TRUE(keeper.GetScene()->IsPersistent());
  // The persistent scene is not part of this count, so it reads 0 although the keeper's scene
  // still exists.
  EXPECT_EQ(engine.GetSceneCount(), 0u);
}

// The hidden object is the older one, so a search that failed to skip inactive objects would
// return its component in the first check. With the flag set it does win, because the search goes
// in creation order.
TEST_F(LifecycleTest, FindFirstObjectOfTypeSkipsInactiveAndFindsBaseClasses) {
  struct Base : Component {};
  struct Derived : Base {};
  auto& hidden = engine.CreateSceneObject("Hidden");
  hidden.AddComponent<Derived>();
  hidden.SetActive(false);
  auto& shown = engine.CreateSceneObject("Shown");
  auto& d = shown.AddComponent<Derived>();
  EXPECT_EQ(engine.FindFirstObjectOfType<Base>(), &d);
  EXPECT_EQ(engine.FindFirstObjectOfType<Derived>(true), hidden.GetComponent<Derived>());
  EXPECT_EQ(engine.FindFirstObjectOfType<Recorder>(), nullptr);
}

// Lookups start with the object they are called on: the leaf finds its own marker rather than the
// one on its parent. The root has none, so its search goes down and meets the middle object's
// marker first.
TEST_F(LifecycleTest, ComponentLookupsInParentsAndChildren) {
  struct Marker : Component {};
  auto& root = engine.CreateSceneObject("Root");
  auto& mid = engine.CreateSceneObject("Mid");
  auto& leaf = engine.CreateSceneObject("Leaf");
  mid.GetTransform().SetParent(&root.GetTransform());
  leaf.GetTransform().SetParent(&mid.GetTransform());
  auto& m1 = mid.AddComponent<Marker>();
  auto& m2 = leaf.AddComponent<Marker>();
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m2);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m1);
  std::vector<Marker*> all;
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Marker*>{&m1, &m2}));
  mid.SetActive(false);
  // Switching off the middle object hides the leaf's marker too, since the leaf is inactive in the
  // hierarchy even though its own flag was left alone.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m1);
}

// Two components on one object override different hooks, and one of them only through its base
// class. Three frames must give three calls to each, so a check that looked at the most derived
// class alone would leave the first count at 0.
TEST_F(LifecycleTest, HooksInheritedFromAnIntermediateClassStillRun) {
  struct Counts : Component {
    int frames = 0, lates = 0;
    void OnFrame() override { ++frames; }
  };
  struct Inherits : Counts {};  // overrides nothing itself
  struct LateOnly : Component {
    int lates = 0;
    void OnLateFrame() override { ++lates; }
  };
  auto& o = engine.CreateSceneObject("O");
  auto& inherits = o.AddComponent<Inherits>();
  auto& late = o.AddComponent<LateOnly>();
  engine.RunFrames(3);
  EXPECT_EQ(inherits.frames, 3);
  EXPECT_EQ(late.lates, 3);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// Objects die frame after frame without the frame order being rebuilt for them: the dead never run
// again, even once components made later take their places, and the living keep scene order.
TEST_F(LifecycleTest, DeathsFrameAfterFrameNeverRunTheDeadAndKeepTheLivingInOrder) {
  // Index follows creation, so 1 is B and 2 is C. Their pointers stay in the vector after they are
  // freed and must not be followed again.
  std::vector<SceneObject*> objects;
  for (const char* name : {"A", "B", "C", "D"}) {
    objects.push_back(&engine.CreateSceneObject(name));
    objects.back()->AddComponent<Recorder>();
  }
  engine.RunFrame();
  // One death per frame, with a frame between the two: the order goes from A B C D to A C D, then
  // A D, and with the new object A D E.
  engine.Destroy(*objects[1]);
  engine.RunFrame();
  engine.Destroy(*objects[2]);
  engine.RunFrame();
  engine.CreateSceneObject("E").AddComponent<Recorder>();  // may take a freed slot
  engine.RunFrame();
  g_log.clear();
  // E had its start in the frame before, so this one shows the settled order.
  engine.RunFrame();
  const std::vector<std::string> frames = {"A.R:OnFrame", "D.R:OnFrame", "E.R:OnFrame"};
  std::vector<std::string> onFrame;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(onFrame),
               [](const std::string& s) { return s.ends_with(":OnFrame"); });
  EXPECT_EQ(onFrame, frames);
  // The log still holds the last frame, but that contains no quit hook. The count of 3 is
  // therefore A, D and E, and a quit sent to the dead B or C would raise it.
  engine.Shutdown();
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(),
                          [](const std::string& s) { return s.ends_with(":OnApplicationQuit"); }),
            3);
}

// Destruction started from the hooks of a destruction under way (OnDisable destroying another tree,
// OnDestroy flushing between frames) runs whole, and the outer one goes on over its whole tree.
TEST_F(LifecycleTest, DestructionStartedFromItsOwnHooksLeavesTheOuterOneWhole) {
  // Builds a root with up to two children, one recorder on each, and returns the root. A null
  // child name means no such child.
  auto tree = [&](const char* root, const char* childA, const char* childB) {
    SceneObject& r = engine.CreateSceneObject(root);
    r.AddComponent<Recorder>();
    for (const char* name : {childA, childB}) {
      if (name == nullptr) continue;
      SceneObject& c = engine.CreateSceneObject(name);
      c.GetTransform().SetParent(&r.GetTransform(), false);
      c.AddComponent<Recorder>();
    }
    return &r;
  };
  SceneObject* p = tree("P", "C1", "C2");
  SceneObject* q = tree("Q", "Q1", nullptr);
  SceneObject* s = tree("S", nullptr, nullptr);
  // Six handles in all: P, C1, C2, Q, Q1 and S. They are gathered beforehand because p, q and s
  // dangle once the flush is done.
  std::vector<Ref<SceneObject>> all;
  for (SceneObject* root : {p, q, s}) {
    all.emplace_back(root);
    for (Transform* child : root->GetTransform().GetChildren()) all.emplace_back(child->GetSceneObject());
  }
  engine.RunFrame();
  // The first branch runs inside the outer Destroy call, the second inside the outer flush, so
  // each kind of nesting is entered once.
  p->GetComponent<Recorder>()->action = [&](Recorder&, const std::string& hook) {
    if (hook == "OnDisable") engine.Destroy(*q);
    if (hook == "OnDestroy") {
      engine.Destroy(*s);
      engine.FlushDestroyed();
    }
  };
  g_log.clear();
  engine.Destroy(*p);
  engine.FlushDestroyed();
  // P's OnDisable pulls in the whole tree of Q before C1 and C2 are reached. P's OnDestroy then
  // disables and destroys S completely, while C1, C2 and the waiting Q tree are left to the outer
  // flush, which finishes P's tree before it turns to Q.
  EXPECT_EQ(g_log, (std::vector<std::string>{"P.R:OnDisable", "Q.R:OnDisable", "Q1.R:OnDisable",
                                             "C1.R:OnDisable", "C2.R:OnDisable", "P.R:OnDestroy",
                                             "S.R:OnDisable", "S.R:OnDestroy", "C1.R:OnDestroy",
                                             "C2.R:OnDestroy", "Q.R:OnDestroy", "Q1.R:OnDestroy"}));
  for (const auto& r : all) EXPECT_TRUE(r.IsEmpty());
}

// Children of one parent die a few at a time and then most at once: the parent's children, the
// scene's objects and the frame order keep the survivors in creation order every frame, a dying
// child's OnDestroy sees the siblings destroyed before it already gone, and a later move of the
// whole tree to another scene keeps that order too.
TEST_F(LifecycleTest, ManyChildrenDyingKeepTheSurvivorsInOrderEverywhere) {
  SceneObject& parent = engine.CreateSceneObject("P");
  std::vector<Ref<SceneObject>> children;
  std::vector<std::size_t> siblingsSeen;
  for (int i = 0; i < 40; ++i) {
    SceneObject& c = engine.CreateSceneObject("c" + std::to_string(i));
    c.GetTransform().SetParent(&parent.GetTransform(), false);
    // Reads the parent's child count at the moment a child dies. It captures siblingsSeen by
    // reference, so no child may be destroyed after the test body has returned.
    c.AddComponent<Recorder>().action = [&](Recorder&, const std::string& hook) {
      if (hook == "OnDestroy") siblingsSeen.push_back(parent.GetTransform().GetChildCount());
    };
    children.emplace_back(c);
  }
  engine.RunFrame();
  // The expected names come from the handles, which sit in creation order; dead ones are skipped.
  // The three lists in check are all measured against this one.
  auto survivors = [&] {
    std::vector<std::string> names;
    for (const auto& c : children) {
      if (!c.IsEmpty()) names.push_back(c->GetName());
    }
    return names;
  };
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<std::string> kids, objects, frames;
    for (Transform* t : parent.GetTransform().GetChildren()) kids.push_back(t->GetSceneObject().GetName());
    const Scene& scene = *parent.GetScene();
    // Starts at 1 because the parent was created first and holds place 0. After the move this
    // still works, as the parent is then the first object in the persistent scene.
    for (std::size_t i = 1; i < scene.GetObjectCount(); ++i)
      objects.push_back(scene.GetObjectAt(i).GetName());
    g_log.clear();
    engine.RunFrame();
    for (const std::string& line : g_log) {
      // The parent has no recorder, so these lines come from children alone. The name is the part
      // before the dot: "c5.R:OnFrame" gives "c5".
      if (line.ends_with(".R:OnFrame")) frames.push_back(line.substr(0, line.find('.')));
    }
    EXPECT_EQ(kids, survivors());
    EXPECT_EQ(objects, survivors());
    EXPECT_EQ(frames, survivors());
  };
  // A few each frame, oldest and newest, then three quarters of what is left in one go.
  for (int frame = 0; frame < 4; ++frame) {
    // The first pass takes c0 and c39, the last c3 and c36, which leaves c4 to c35.
    engine.Destroy(*children[frame]);
    engine.Destroy(*children[39 - frame]);
    siblingsSeen.clear();
    engine.RunFrame();
    // A dying child still counts itself. In the first pass c0 sees all 40 and c39 sees 39; in the
    // last pass the numbers are 34 and 33.
    EXPECT_EQ(siblingsSeen, (std::vector<std::size_t>{40u - 2 * frame, 39u - 2 * frame}));
    check("frame " + std::to_string(frame));
  }
  for (int i = 4; i < 36; ++i) {
    // Of the 32 children left, 24 die here and those with a remainder of 1 stay: 5, 9 and so on up
    // to 33. The range covers exactly the children still alive, so no empty handle is followed.
    if (i % 4 != 1) engine.Destroy(*children[i]);
  }
  engine.RunFrame();
  check("most at once");
  EXPECT_EQ(survivors(), (std::vector<std::string>{"c5", "c9", "c13", "c17", "c21", "c25", "c29", "c33"}));
  // Moving the parent takes its children along; otherwise the object list read from the parent's
  // scene would no longer match the survivors.
  engine.DontDestroyOnLoad(parent);
  ASSERT_TRUE(parent.GetScene()->IsPersistent());
  check("moved");
  engine.Shutdown();  // while the hooks' locals live
}

// The frame order takes clones in at its end and is rebuilt for anything else (a component added
// to an older object, an object moved to another scene, clones into a scene that is not the last,
// the order's last object freed, the dead piling up): OnFrame runs in scene order throughout.
TEST_F(LifecycleTest, FrameHooksKeepSceneOrderAsClonesJoinAndTheSceneChanges) {
  int tags = 0;
  auto add = [&](SceneObject& o) -> Recorder& {
    Recorder& r = o.AddComponent<Recorder>();
    r.tag = std::to_string(++tags);
    return r;
  };
  // The expected order is read from the scenes just before the frame, so each step below needs
  // only a change and a call. An object destroyed since the last frame may still be listed in its
  // scene; it is inactive by then, and the enabled check leaves it out.
  auto frameInSceneOrder = [&](const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<std::string> expected, ran;
    auto walk = [&](const Scene& scene) {
      for (std::size_t i = 0; i < scene.GetObjectCount(); ++i) {
        const SceneObject& o = scene.GetObjectAt(i);
        for (std::size_t k = 0; k < o.GetComponentCount(); ++k) {
          auto* r = dynamic_cast<Recorder*>(&o.GetComponentAt(k));
          if (r != nullptr && r->IsActiveAndEnabled())
            expected.push_back(o.GetName() + "." + r->tag + ":OnFrame");
        }
      }
    };
    // The persistent scene has to be walked apart from the others, because the scene count leaves
    // it out, and first, because its objects run first.
    walk(engine.GetPersistentScene());
    for (std::size_t i = 0; i < engine.GetSceneCount(); ++i) walk(engine.GetSceneAt(i));
    g_log.clear();
    engine.RunFrame();
    std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(ran),
                 [](const std::string& line) { return line.ends_with(":OnFrame"); });
    EXPECT_EQ(ran, expected);
  };
  SceneObject& x = engine.CreateSceneObject("X");
  SceneObject& y = engine.CreateSceneObject("Y");
  add(x);
  add(y);
  SceneObject& original = engine.CreateSceneObject("T");
  add(original);
  SceneObject& kid = engine.CreateSceneObject("K");
  kid.GetTransform().SetParent(&original.GetTransform(), false);
  add(kid);
  frameInSceneOrder("start");
  std::vector<SceneObject*> clones;
  for (int i = 0; i < 3; ++i) clones.push_back(&engine.Instantiate(original));
  frameInSceneOrder("clones");
  engine.Destroy(*clones.back());
  frameInSceneOrder("newest clone gone");
  // The frame has freed this clone, so its pointer must leave the list before the later loop
  // destroys through it.
  clones.pop_back();
  clones.push_back(&engine.Instantiate(original));
  add(*clones.back());  // a second component on the order's last object
  frameInSceneOrder("clone after the order's end was freed");
  // X is the oldest object, so the new component has to run ahead of Y's although it was added
  // last.
  add(x);
  frameInSceneOrder("component on an older object");
  // A component made and freed before any frame saw it.
  SceneObject& fleeting = engine.Instantiate(original);
  engine.Destroy(add(fleeting));
  engine.Destroy(fleeting);
  // Frees the component and its object without a frame, so the next frame is the first to meet the
  // order after their short life.
  engine.FlushDestroyed();
  frameInSceneOrder("clone freed before its first frame");
  // Y was second in the order and now comes before X.
  engine.DontDestroyOnLoad(y);
  frameInSceneOrder("moved to the persistent scene");
  Scene& second = engine.CreateScene("Second");
  engine.SetActiveScene(second);
  clones.push_back(&engine.Instantiate(original));
  frameInSceneOrder("clone into a new last scene");
  // New clones go to the active scene. Making X's scene active again puts the next clone ahead of
  // the one in the second scene, though it is newer.
  engine.SetActiveScene(*x.GetScene());
  clones.push_back(&engine.Instantiate(original));
  frameInSceneOrder("clone into a scene that is not the last");
  add(engine.GetPersistentScene().GetObjectAt(0));
  frameInSceneOrder("component in the persistent scene");
  for (int i = 0; i < 12; ++i) clones.push_back(&engine.Instantiate(original));
  frameInSceneOrder("more clones");
  // The list holds 17 clones by now, so 15 die and the last two stay. Adding 2 on the left avoids
  // the wrap that subtracting from an unsigned size could give.
  for (std::size_t i = 0; i + 2 < clones.size(); ++i) engine.Destroy(*clones[i]);
  frameInSceneOrder("most clones gone");
  for (int i = 0; i < 3; ++i) engine.Instantiate(original);
  frameInSceneOrder("clones after many deaths");
}

}  // namespace
}  // namespace Platform
