/*
 * Checks three singleton policies for components, each using a real engine. The plain kind hands
 * out the newest instance and goes away with its scene, the persistent kind keeps the first and
 * destroys later copies, and the humble kind lets a newer one replace older ones. Destruction is
 * deferred, so tests call RunFrame before expecting an object to be gone, and hold a Ref, which
 * turns empty when its target dies.
 */
#include <gtest/gtest.h>

#include "core/singletons/KVPersistentHumbleSingleton.h"
#include "core/singletons/KVPersistentSingleton.h"
#include "core/singletons/KVSingleton.h"
#include "platform/scene/Engine.h"

namespace {

using Platform::Engine;
using Platform::Ref;
using Platform::SceneObject;

class LocalManager : public Korvane::Tools::KVSingleton<LocalManager> {};

// Counts the creation work that must run once, as the game's persistent managers do.
class SavedManager : public Korvane::Tools::KVPersistentSingleton<SavedManager> {
 public:
  // Static, so it carries over between tests; SetUp sets it back to zero.
  static inline int creationWork = 0;

 protected:
  void OnCreate() override {
    // The base call must come first: it settles which instance wins, and the check below depends
    // on that. A losing duplicate then returns without repeating the work.
    KVPersistentSingleton::OnCreate();
    if (!IsTheInstance()) return;
    ++creationWork;
  }
};

class HumbleManager : public Korvane::Tools::KVPersistentHumbleSingleton<HumbleManager> {};

// Asks for the manager from its own OnCreate, before a manager later in the same clone has run its own.
class EarlyAsker : public Platform::Component {
 protected:
  // The lookup happens during creation, and the result is kept so the test can compare it with the
  // final instance.
  void OnCreate() override { found = SavedManager::Instance(); }

 public:
  SavedManager* found = nullptr;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { SavedManager::creationWork = 0; }
  Engine engine;
};

TEST_F(SingletonTest, SceneSingletonReturnsTheNewestAndKeepsBoth) {
  auto& first = engine.CreateSceneObject("first").AddComponent<LocalManager>();
  auto& second = engine.CreateSceneObject("second").AddComponent<LocalManager>();
  EXPECT_EQ(LocalManager::Instance(), &second);
  engine.RunFrame();
  // The frame gives any pending destruction time to land, so the older manager has really been
  // left alone.
  EXPECT_FALSE(first.IsDestroyed());
  EXPECT_EQ(LocalManager::Instance(), &second);
}

TEST_F(SingletonTest, InstanceCreatesExactlyOneObjectWhenThereIsNone) {
  EXPECT_TRUE(LocalManager::IsNull());
  LocalManager* created = LocalManager::Instance();
  ASSERT_NE(created, nullptr);
  // The default name marks an object made on demand, as opposed to one a test created and named.
  EXPECT_EQ(created->GetName(), SceneObject::DefaultName);
  EXPECT_EQ(LocalManager::Instance(), created);
  Platform::Scene* scene = engine.GetActiveScene();
  ASSERT_NE(scene, nullptr);
  // Asking twice still leaves one object in the scene.
  EXPECT_EQ(scene->GetObjectCount(), 1u);
}

TEST_F(SingletonTest, SceneSingletonEmptiesWithItsSceneUntilAskedAgain) {
  Platform::Scene& level = engine.CreateScene("Level");
  auto& manager = engine.CreateSceneObject("manager", level).AddComponent<LocalManager>();
  EXPECT_EQ(LocalManager::Instance(), &manager);
  engine.UnloadScene(level);
  // The unloaded scene's objects are expected to be gone after this frame.
  engine.RunFrame();
  EXPECT_TRUE(LocalManager::IsNull());
  EXPECT_TRUE(LocalManager::IsNull());  // asking IsNull neither searches nor creates
  LocalManager* fresh = LocalManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // The replacement must live in a scene, even though the one that held the old manager was
  // unloaded.
  EXPECT_NE(fresh->GetSceneObject().GetScene(), nullptr);
  EXPECT_FALSE(LocalManager::IsNull());
}

TEST_F(SingletonTest, FirstPersistentInstanceWinsAndTheDuplicateDestroysItself) {
  auto& first = engine.CreateSceneObject("first").AddComponent<SavedManager>();
  // Held as a Ref because the object is about to destroy itself; a plain reference would dangle
  // after the frame.
  Ref<SceneObject> duplicate = engine.CreateSceneObject("second");
  duplicate->AddComponent<SavedManager>();
  // The first instance wins at once, before the duplicate is actually removed.
  EXPECT_EQ(SavedManager::Instance(), &first);
  EXPECT_TRUE(first.GetSceneObject().GetScene()->IsPersistent());
  EXPECT_EQ(SavedManager::creationWork, 1);
  engine.RunFrame();
  EXPECT_TRUE(duplicate.IsEmpty());
  EXPECT_EQ(SavedManager::Instance(), &first);
}

TEST_F(SingletonTest, PersistentInstanceSurvivesSceneLoadsAndBeatsTheNextScenesCopy) {
  Platform::Scene& menu = engine.CreateScene("Menu");
  Ref<SavedManager> first = &engine.CreateSceneObject("manager", menu).AddComponent<SavedManager>();
  // The manager was created in this scene but moved to the persistent one, so unloading the menu
  // must not take it along.
  engine.UnloadScene(menu);
  Platform::Scene& level = engine.CreateScene("Level");
  engine.SetActiveScene(level);
  Ref<SceneObject> copy = engine.CreateSceneObject("manager", level);
  copy->AddComponent<SavedManager>();
  engine.RunFrame();
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(SavedManager::Instance(), first.Get());
  // The copy in the second scene went through creation too, yet added nothing to the count.
  EXPECT_EQ(SavedManager::creationWork, 1);
}

TEST_F(SingletonTest, PersistentInstanceFoundBeforeItsOwnCreationStillPersists) {
  // Cloning runs every OnCreate after the whole tree exists, as a scene load does.
  std::unique_ptr<SceneObject> prefab = engine.CreateTemplateObject("root");
  // The asker sits on the root and the manager on a child, so the asker's creation step runs first
  // and has to find a manager that has not registered itself yet.
  prefab->AddComponent<EarlyAsker>();
  std::unique_ptr<SceneObject> child = engine.CreateTemplateObject("manager");
  child->AddComponent<SavedManager>();
  child->GetTransform().SetParent(&prefab->GetTransform());
  SceneObject& clone = engine.Instantiate(*prefab);
  auto* asker = clone.GetComponent<EarlyAsker>();
  ASSERT_NE(asker, nullptr);
  SavedManager* manager = SavedManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(asker->found, manager);
  EXPECT_EQ(manager->GetName(), "manager");  // the clone's own manager, not one made on demand
  // Being found early must not make the manager skip its own move to the persistent scene.
  EXPECT_TRUE(manager->GetSceneObject().GetScene()->IsPersistent());
}

TEST_F(SingletonTest, HumbleSingletonsOfOneFrameSpareEachOtherAndTheNewestWinsLater) {
  Ref<HumbleManager> first = &engine.CreateSceneObject("a").AddComponent<HumbleManager>();
  Ref<HumbleManager> sameFrame = &engine.CreateSceneObject("b").AddComponent<HumbleManager>();
  engine.RunFrame();
  ASSERT_FALSE(first.IsEmpty());
  ASSERT_FALSE(sameFrame.IsEmpty());
  // With two made in the same frame, the first stays registered and neither removes the other.
  EXPECT_EQ(HumbleManager::Instance(), first.Get());

  // Made after a frame has passed, so both earlier managers now count as older and are destroyed.
  Ref<HumbleManager> newest = &engine.CreateSceneObject("c").AddComponent<HumbleManager>();
  EXPECT_TRUE(newest->GetSceneObject().GetScene()->IsPersistent());
  EXPECT_EQ(HumbleManager::Instance(), first.Get());  // still registered until its destruction lands
  engine.RunFrame();
  EXPECT_TRUE(first.IsEmpty());
  // The unregistered one goes as well, so the newcomer must look beyond the current instance.
  EXPECT_TRUE(sameFrame.IsEmpty());
  EXPECT_EQ(HumbleManager::Instance(), newest.Get());
}

}  // namespace
