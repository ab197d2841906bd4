// Pooling scenarios: filling, sharing a waiting pool, expanding, and a pooled object's lifetime.

#include "tools/pooling/KVSimpleObjectPooler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereShape.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "tools/ToolsComponents.h"
#include "tools/pooling/KVObjectPool.h"
#include "tools/pooling/KVPoolableObject.h"

namespace {

using namespace Korvane::Tools;
using Platform::SceneObject;

// A projectile-like pooled object: counts its frames, runs a routine and a repeating delayed call,
// all of which must end with the life they belong to.
class Shot : public KVPoolableObject {
 public:
  int framesThisLife = 0;
  int routineTicks = 0;
  int pings = 0;
  int spawns = 0;

  // Starts two kinds of work that could outlast a life: a routine that advances each frame and a
  // named call that repeats by time. The name must be one registered in OnCreate.
  void Launch() {
    StartRoutine(Tick());
    InvokeRepeating("Ping", 0.25f, 0.25f);
  }

 protected:
  void OnCreate() override {
    KVPoolableObject::OnCreate();
    RegisterInvoke("Ping", &Shot::Ping);
    // Subscribing here and not in OnEnable matters for reuse: a subscriber added at each
    // activation would pile up, and one spawn would then be counted several times.
    OnSpawnComplete.Add([this] { ++spawns; });
  }
  void OnEnable() override {
    KVPoolableObject::OnEnable();
    // Reset at activation, because a reused clone keeps its fields and would otherwise go on
    // counting from its last life.
    framesThisLife = 0;
  }
  void OnFrame() override { ++framesThisLife; }

 private:
  void Ping() { ++pings; }
  // Waits before it counts, so launching alone adds no tick. The loop has no exit, so it has to be
  // ended from outside, by the clone's deactivation.
  Platform::Routine Tick() {
    for (;;) {
      co_await Platform::NextFrame{};
      ++routineTicks;
    }
  }
};

// Sets LifeTime on the prototype, so the clones made from it start with the same value. The
// template takes ownership of the object list.
std::shared_ptr<Platform::Template> MakeTemplate(Platform::Engine& engine, float lifeTime) {
  std::vector<std::unique_ptr<SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Shot"));
  objects.front()->AddComponent<Shot>().LifeTime = lifeTime;
  auto t = std::make_shared<Platform::Template>(std::move(objects));
  t->SetName("Shot");
  return t;
}

class PoolTest : public ::testing::Test {
 protected:
  // Adds a pooler on a new object, its fields set before it is created (and fills), as a file does.
  KVSimpleObjectPooler& AddPooler(const std::string& name, int poolSize, bool mutualize,
                                  float lifeTime = 0.0f) {
    SceneObject& host = engine.CreateSceneObject(name);
    auto component = std::make_unique<KVSimpleObjectPooler>();
    // Once shotTemplate is set, each pooler gets that same template and lifeTime has no effect;
    // otherwise each call builds a template of its own.
    component->GameObjectToPool = shotTemplate ? shotTemplate : MakeTemplate(engine, lifeTime);
    component->PoolSize = poolSize;
    component->MutualizeWaitingPools = mutualize;
    // This overload takes ownership of a component that is already configured. The cast is exact,
    // since the component was created as this very type above.
    return static_cast<KVSimpleObjectPooler&>(
        host.AddComponent(std::move(component), Platform::TypeIdOf<KVSimpleObjectPooler>()));
  }
  static std::vector<std::string> Names(const KVSimpleObjectPooler& pooler) {
    std::vector<std::string> names;
    for (const auto& o : pooler.GetPooledGameObjects()) names.push_back(o->GetName());
    return names;
  }

  // Frames last 0.1 s, so ten of them make a second in the lifetime tests. Members are destroyed
  // in reverse order, so the fixture lets go of its template before the engine goes away.
  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
  std::shared_ptr<Platform::Template> shotTemplate;
};

TEST_F(PoolTest, DefaultPoolerFillsTwentyInactiveNumberedClonesUnderItsWaitingPool) {
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 20, false);
  // Creating a pooler is enough to make it the shared Instance; no call is needed.
  EXPECT_EQ(KVObjectPooler::Instance.Get(), &pooler);
  SceneObject* waitingPool = pooler.GetWaitingPool();
  ASSERT_NE(waitingPool, nullptr);
  EXPECT_EQ(waitingPool->GetName(), "[SimpleObjectPooler] Gun");
  ASSERT_EQ(pooler.GetPooledGameObjects().size(), 20u);
  EXPECT_EQ(Names(pooler).front(), "Shot-0");
  EXPECT_EQ(Names(pooler).back(), "Shot-19");
  for (const auto& clone : pooler.GetPooledGameObjects()) {
    EXPECT_FALSE(clone->IsActiveSelf());
    EXPECT_EQ(clone->GetTransform().GetParent(), &waitingPool->GetTransform());
  }
  // The pooler's own view and the pool component it filled must agree on the number of clones.
  EXPECT_EQ(pooler.GetObjectPool()->PooledGameObjects.size(), 20u);
}

TEST_F(PoolTest, TakesTheEarliestFreeCloneAndExpandsOnlyWhenAllowed) {
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 3, false);
  std::vector<SceneObject*> taken;
  for (int i = 0; i < 3; ++i) {
    SceneObject* clone = pooler.GetPooledGameObject();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsActiveSelf()) << "handed out inactive";
    // Handing a clone out does not mark it as taken; being active does. Without this line each
    // round of the loop would receive Shot-0 again.
    clone->SetActive(true);
    taken.push_back(clone);
  }
  EXPECT_EQ(taken[0]->GetName(), "Shot-0");
  EXPECT_EQ(taken[2]->GetName(), "Shot-2");

  taken[1]->SetActive(false);  // returned: the earliest free clone is the next one handed out
  EXPECT_EQ(pooler.GetPooledGameObject(), taken[1]);
  taken[1]->SetActive(true);

  // All three clones are active, so a fourth is made. Its number continues from the pool's size,
  // which gives Shot-3.
  SceneObject* extra = pooler.GetPooledGameObject();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetName(), "Shot-3");
  EXPECT_FALSE(extra->IsActiveSelf());
  extra->SetActive(true);

  pooler.PoolCanExpand = false;
  // All four clones are in use and growth is off, so the answer is null and a caller has to check
  // for it. The size below confirms that nothing was added on the way.
  EXPECT_EQ(pooler.GetPooledGameObject(), nullptr);
  EXPECT_EQ(pooler.GetPooledGameObjects().size(), 4u);
}

TEST_F(PoolTest, MutualisingPoolersShareOneWaitingPoolAndTopItUp) {
  // Stored in the fixture so that the poolers below all use one template; otherwise each would be
  // given a different one.
  shotTemplate = MakeTemplate(engine, 0.0f);
  KVSimpleObjectPooler& first = AddPooler("Gun", 20, true);
  KVSimpleObjectPooler& second = AddPooler("Gun", 20, true);
  EXPECT_EQ(second.GetWaitingPool(), first.GetWaitingPool());
  EXPECT_EQ(second.GetPooledGameObjects().size(), 20u) << "the second makes none of its own";
  // Compares the objects themselves, since equal sizes and names could also come from two separate
  // pools.
  EXPECT_EQ(second.GetPooledGameObjects().front().Get(), first.GetPooledGameObjects().front().Get());

  // Asks for 25 where 20 exist, so five more are made, Shot-20 to Shot-24. The first pooler sees
  // them too, because the list is shared.
  KVSimpleObjectPooler& third = AddPooler("Gun", 25, true);
  EXPECT_EQ(third.GetPooledGameObjects().size(), 25u);
  EXPECT_EQ(first.GetObjectPool()->PooledGameObjects.size(), 25u);
  EXPECT_EQ(third.GetPooledGameObjects().back()->GetName(), "Shot-24");

  // A clone taken through one pooler is in use for the other too.
  SceneObject* a = first.GetPooledGameObject();
  a->SetActive(true);
  EXPECT_NE(second.GetPooledGameObject(), a);

  // Carries the same name as the others, but with sharing turned off it gets a waiting pool of its
  // own.
  KVSimpleObjectPooler& apart = AddPooler("Gun", 2, false);
  EXPECT_NE(apart.GetWaitingPool(), first.GetWaitingPool());
}

TEST_F(PoolTest, SameNamedObjectWithoutAPoolIsNotTakenForAWaitingPool) {
  // Has the name a waiting pool would have, but no pool component. A search by name alone would
  // pick this object and leave the pooler without a list to fill.
  engine.CreateSceneObject("[SimpleObjectPooler] Gun");
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 2, true);
  ASSERT_NE(pooler.GetObjectPool(), nullptr);
  EXPECT_EQ(pooler.GetObjectPool()->PooledGameObjects.size(), 2u);
}

TEST_F(PoolTest, PoolerWithoutATemplateMakesNothingAndWarnsWhenItIsClearedLater) {
  SceneObject& host = engine.CreateSceneObject("Empty");
  // Added with its default fields, so there is no template when it would fill: no waiting pool is
  // made, and a request returns null.
  auto& empty = host.AddComponent<KVSimpleObjectPooler>();
  EXPECT_EQ(empty.GetWaitingPool(), nullptr);
  EXPECT_EQ(empty.GetPooledGameObject(), nullptr);

  KVSimpleObjectPooler& pooler = AddPooler("Gun", 1, false);
  // Puts the single clone to use, so the next request cannot be served from the pool and needs the
  // template.
  pooler.GetPooledGameObject()->SetActive(true);
  pooler.GameObjectToPool.reset();
  // Has to exist before the request below, or the warning would be logged without being captured.
  Platform::LogCapture log;
  EXPECT_EQ(pooler.GetPooledGameObject(), nullptr);
  EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                           "The Gun ObjectPooler doesn't have any GameObjectToPool defined."));
}

TEST_F(PoolTest, DestroyingThePoolTakesTheNestedClonesWithIt) {
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 3, false);
  // A Ref can still be asked whether its object is gone, while a raw pointer would dangle after
  // the flush.
  Platform::Ref<SceneObject> clone = pooler.GetPooledGameObjects().front();
  pooler.DestroyObjectPool();
  // Carries out the pending destruction now, without running a frame.
  engine.FlushDestroyed();
  EXPECT_TRUE(clone.IsEmpty());
  EXPECT_EQ(pooler.GetWaitingPool(), nullptr);
}

// Taken, expired and taken again: the same clone, with nothing left from its first life.
TEST_F(PoolTest, ExpiredCloneComesBackFreshWithNothingRunningFromItsLastLife) {
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 2, false, 1.0f);
  SceneObject* clone = pooler.GetPooledGameObject();
  // This pointer is used across both lives. It stays valid because an expired clone is
  // deactivated, not destroyed.
  auto* shot = clone->GetComponent<Shot>();
  clone->SetActive(true);
  shot->TriggerOnSpawnComplete();
  EXPECT_EQ(shot->spawns, 1);
  shot->Launch();

  engine.RunFrames(5);  // 0.5 s
  EXPECT_TRUE(clone->IsActiveSelf());
  // Pings fall due at 0.25 s and 0.5 s, which 0.1 s frames reach on frames 3 and 5, so two have
  // run by now.
  EXPECT_EQ(shot->pings, 2);
  engine.RunFrames(5);  // 1.0 s: the lifetime is over
  EXPECT_FALSE(clone->IsActiveSelf());
  // These totals are not reset on activation, so growth after this point would mean that work from
  // the first life is still running.
  const int ticks = shot->routineTicks;
  const int pings = shot->pings;

  engine.RunFrames(3);  // in the pool: nothing of it runs
  EXPECT_EQ(shot->routineTicks, ticks);
  EXPECT_EQ(shot->pings, pings);

  // Both clones are free again, and the earliest one in the list is handed out, which is the one
  // used before.
  ASSERT_EQ(pooler.GetPooledGameObject(), clone);
  clone->SetActive(true);
  // Already 0 before a frame has run, so OnEnable takes effect within SetActive.
  EXPECT_EQ(shot->framesThisLife, 0);
  // Launch is not called in this life, so both totals must stand still. Eight frames make 0.8 s,
  // short of the 1.0 s lifetime; the two frames further down complete it.
  engine.RunFrames(8);
  EXPECT_TRUE(clone->IsActiveSelf()) << "a fresh lifetime counts from the new activation";
  EXPECT_EQ(shot->framesThisLife, 8);
  EXPECT_EQ(shot->routineTicks, ticks) << "the last life's routine stays stopped";
  EXPECT_EQ(shot->pings, pings) << "the last life's delayed calls stay cancelled";
  engine.RunFrames(2);
  EXPECT_FALSE(clone->IsActiveSelf());
}

// Returning a clone must cancel its expiry. Here the old one would come due 0.5 s into the new
// life; 15 frames, 1.5 s, pass without it, and five more reach the new life's own 2.0 s.
TEST_F(PoolTest, CloneReturnedEarlyCountsItsLifetimeFromTheNextActivation) {
  KVSimpleObjectPooler& pooler = AddPooler("Gun", 1, false, 2.0f);
  SceneObject* clone = pooler.GetPooledGameObject();
  clone->SetActive(true);
  engine.RunFrames(15);  // 1.5 s
  clone->GetComponent<Shot>()->Destroy();
  EXPECT_FALSE(clone->IsActiveSelf());
  clone->SetActive(true);
  engine.RunFrames(15);  // 1.5 s into the new life: the old call would have fired at 2 s
  EXPECT_TRUE(clone->IsActiveSelf());
  engine.RunFrames(5);
  EXPECT_FALSE(clone->IsActiveSelf());
}

// A projectile that returns to its pool on its first contact, taken again at once elsewhere.
class Bullet : public KVPoolableObject {
 public:
  std::vector<std::string> reports;

 protected:
  void OnContactBegin(const Platform::Collision& c) override {
    reports.push_back("Begin " + c.GetSceneObject().GetName());
    // Returns the clone to the pool in the middle of a contact report, the moment at which further
    // reports could still be waiting. The Stay and End handlers exist to record one that arrives
    // late.
    Destroy();
  }
  void OnContactStay(const Platform::Collision& c) override {
    reports.push_back("Stay " + c.GetSceneObject().GetName());
  }
  void OnContactEnd(const Platform::Collision& c) override {
    reports.push_back("End " + c.GetSceneObject().GetName());
  }
};

TEST(PooledContacts, CloneTakenAgainGetsNoContactReportFromItsLastLife) {
  Platform::Engine engine;
  Platform::PhysicsWorld::Of(engine);
  Platform::SceneObject& wall = engine.CreateSceneObject("Wall");
  wall.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  wall.AddComponent<Platform::BoxShape>().SetSize({1.0f, 10.0f, 10.0f});

  std::vector<std::unique_ptr<SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Bullet"));
  objects.front()->AddComponent<Platform::SphereShape>().SetRadius(0.25f);
  auto& body = objects.front()->AddComponent<Platform::PhysicsBody>();
  // Without gravity the first shot flies straight at the wall, and the second, fired with zero
  // velocity, stays where it is put.
  body.SetUseGravity(false);
  objects.front()->AddComponent<Bullet>();
  auto pooler = std::make_unique<KVSimpleObjectPooler>();
  pooler->GameObjectToPool = std::make_shared<Platform::Template>(std::move(objects));
  // One clone and no growth force the second shot to reuse the object that hit the wall.
  pooler->PoolSize = 1;
  pooler->PoolCanExpand = false;
  auto& pool = static_cast<KVSimpleObjectPooler&>(engine.CreateSceneObject("Gun").AddComponent(
      std::move(pooler), Platform::TypeIdOf<KVSimpleObjectPooler>()));

  // Sets the position while the clone is still inactive, so it does not become active at the place
  // of its last contact. The velocity is given once the body is active.
  auto fire = [&](Platform::Vector3 from, Platform::Vector3 velocity) {
    SceneObject* shot = pool.GetPooledGameObject();
    EXPECT_NE(shot, nullptr);
    // An ASSERT macro returns void and cannot be used in a lambda that returns a pointer, so the
    // null case is left by hand.
    if (shot == nullptr) return static_cast<Bullet*>(nullptr);
    shot->GetTransform().SetPosition(from);
    shot->SetActive(true);
    shot->GetComponent<Platform::PhysicsBody>()->SetVelocity(velocity);
    return shot->GetComponent<Bullet>();
  };
  Bullet* bullet = fire({0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
  // Stops as soon as the contact has sent the clone back, so the next life begins straight after
  // the hit. The limit of 30 frames keeps a shot that never hits from looping forever.
  for (int i = 0; i < 30 && bullet->GetSceneObject().IsActiveSelf(); ++i) engine.RunFrame();
  ASSERT_EQ(bullet->reports, (std::vector<std::string>{"Begin Wall"}));

  // At x = -20 and at rest, the clone is far from the wall at x = 3, so a new report within these
  // five frames could come just from its last life.
  ASSERT_EQ(fire({-20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}), bullet) << "the same clone";
  engine.RunFrames(5);
  EXPECT_EQ(bullet->reports, (std::vector<std::string>{"Begin Wall"}));
  EXPECT_TRUE(bullet->GetSceneObject().IsActiveSelf());
}

TEST(PoolerFiles, PoolersAndPooledTemplatesLoadFromFiles) {
  Platform::Engine engine{Platform::EngineSettings{0.1f, 0}};
  Platform::RegisterPlatformComponents(Platform::GetRegistry(engine));
  RegisterToolsComponents(Platform::GetRegistry(engine));
  Platform::LoadErrors errors;
  auto shot = Platform::SceneLoader::ReadTemplate(
      Platform::GetAssets(engine),
      R"({"name": "Spark", "components": [{"type": "KVPoolableObject", "LifeTime": 0.5}]})",
      "templates/Spark.json", errors);
  ASSERT_TRUE(shot) << errors.Joined();
  // The scene below names the template as "Spark", so it has to be in the library before the scene
  // is loaded.
  Platform::GetAssets(engine).Add(shot);
  ASSERT_NE(
      Platform::SceneLoader::LoadFromText(engine, R"({"objects": [
      {"name": "Torch", "components": [{"type": "KVSimpleObjectPooler", "GameObjectToPool": "Spark",
        "PoolSize": 3, "PoolCanExpand": false, "MutualizeWaitingPools": true}]},
      {"name": "Torch", "components": [{"type": "KVSimpleObjectPooler", "GameObjectToPool": "Spark",
        "PoolSize": 4, "MutualizeWaitingPools": true}]}]})",
                                          "scenes/torches.json", Platform::SceneLoadMode::Additive, &errors),
      nullptr)
      << errors.Joined();
  std::vector<KVSimpleObjectPooler*> poolers;
  engine.FindObjectsOfType(poolers);
  ASSERT_EQ(poolers.size(), 2u);
  EXPECT_EQ(poolers[0]->GetWaitingPool(), poolers[1]->GetWaitingPool());
  // The second pooler finds three clones in the shared pool and tops it up to four, so the last
  // one is Spark-3.
  EXPECT_EQ(poolers[1]->GetPooledGameObjects().size(), 4u);
  EXPECT_EQ(poolers[1]->GetPooledGameObjects().back()->GetName(), "Spark-3");

  SceneObject* spark = poolers[0]->GetPooledGameObject();
  ASSERT_NE(spark, nullptr);
  spark->SetActive(true);
  // Five frames of 0.1 s reach the 0.5 s lifetime given in the template's text.
  engine.RunFrames(5);
  EXPECT_FALSE(spark->IsActiveSelf()) << "the template's lifetime came with the clone";
}

TEST(KVPoolableObject, SpawnCompleteWithoutSubscribersDoesNothing) {
  Platform::Engine engine;
  auto& poolable = engine.CreateSceneObject("p").AddComponent<KVPoolableObject>();
  poolable.TriggerOnSpawnComplete();
  EXPECT_TRUE(poolable.GetSceneObject().IsActiveSelf());
  // Without a pool around it, the object is still just deactivated: Destroy on a poolable object
  // ends its life but keeps the object for reuse.
  poolable.Destroy();
  EXPECT_FALSE(poolable.GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(poolable.GetSceneObject().IsDestroyed());
}

}  // namespace
