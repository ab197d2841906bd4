#pragma once
// What the game-frame benchmarks share: the real game (main scene, headless, saving to a temporary
// folder as the game does) on an opaque side × side picture with a number of balls, warmed up; the
// same bodies stepped by bare Bullet for the baseline; the time spent on points events and record
// writes; and the heap allocations a frame makes on the game's thread.
//
// It replaces operator new (through support/CountingNew.h): include it in the one file of a
// benchmark executable. ZV_ALLOC_TRACE=N prints the call stacks of the first N allocations made
// inside counted frames (to find where a frame allocates).

#include <execinfo.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GamePointsEvent.h"
#include "game/Game.h"
#include "game/GameField.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/BareBulletWorld.h"
#include "support/CountingNew.h"

namespace ZvBench::GameBench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Blocks of 20 hit points (art level 9) outlast every measured frame, so the picture stays whole.
inline constexpr int ArtLevel = 9;
inline constexpr int WarmUpFrames = 120;
using GameField::BlockSize;
using GameField::MakeAssets;
using GameField::PictureName;
using GameField::TempFolder;

// Times every points event from its first listener to its last (the per-hit work and, where the
// game saves on a hit, that save). The opening half subscribes before the scene loads.
struct PointsTimer {
  struct Open : Korvane::Tools::KVEventListener<Korvane::Engine::GamePointsEvent> {
    Clock::time_point* start = nullptr;
    void OnKVEvent(Korvane::Engine::GamePointsEvent) override { *start = Clock::now(); }
  };
  struct Close : Korvane::Tools::KVEventListener<Korvane::Engine::GamePointsEvent> {
    PointsTimer* timer = nullptr;
    void OnKVEvent(Korvane::Engine::GamePointsEvent) override {
      timer->seconds += std::chrono::duration<double>(Clock::now() - timer->start).count();
      ++timer->events;
    }
  };
  Clock::time_point start;
  double seconds = 0.0;
  long events = 0;
  Open open;
  Close close;
  PointsTimer() {
    open.start = &start;
    close.timer = this;
  }
  ~PointsTimer() {
    Korvane::Tools::EventRegister::KVEventStopListening<Korvane::Engine::GamePointsEvent>(&open);
    Korvane::Tools::EventRegister::KVEventStopListening<Korvane::Engine::GamePointsEvent>(&close);
  }
  PointsTimer(const PointsTimer&) = delete;
  PointsTimer& operator=(const PointsTimer&) = delete;
};

// Heap allocations made on this thread inside CountedFrame, and the call stacks of the first few
// when ZV_ALLOC_TRACE asks for them.
namespace detail {
inline thread_local bool counting = false;
inline thread_local long long counted = 0;
inline long traceLeft = -1;  // -1: not read from the environment yet

inline void OnAllocation(std::size_t size) {
  if (!counting) return;
  ++counted;
  if (traceLeft <= 0) return;
  --traceLeft;
  counting = false;  // the trace itself allocates
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fprintf(stderr, "allocation of %zu bytes in a frame:\n", size);
  backtrace_symbols_fd(frames, n, 2);
  counting = true;
}
}  // namespace detail

// Runs one frame of the session counting this thread's allocations; returns how many it made.
inline long long CountedFrame(PlaySession& session) {
  if (detail::traceLeft < 0) {
    const char* trace = std::getenv("ZV_ALLOC_TRACE");
    detail::traceLeft = trace != nullptr ? std::atol(trace) : 0;
  }
  allocationHook = &detail::OnAllocation;
  detail::counted = 0;
  detail::counting = true;
  session.RunFrame();
  detail::counting = false;
  return detail::counted;
}

struct Box {
  btVector3 centre, half;
};
struct Sphere {
  btVector3 centre, velocity;
  float radius;
};

// One game world: the main scene with the picture, walls 1.35 units beyond it and the balls
// spawning below it, after its warm-up; and its bodies as the physics then holds them.
struct World {
  TempFolder folder;
  PointsTimer timer;
  std::unique_ptr<PlaySession> session;
  std::vector<Box> boxes;
  std::vector<Sphere> spheres;

  // artLevel sets the blocks' hit points (art level × 2 + 2): below ArtLevel blocks die as they play.
  bool Build(int side, int balls, int artLevel = ArtLevel) {
    using Korvane::Engine::GamePointsEvent;
    using Korvane::Tools::EventRegister;
    if (folder.path.empty()) return false;
    fs::path assets = MakeAssets(folder.path, side);
    GameField::WriteStart(folder, artLevel, std::vector<std::int32_t>(static_cast<std::size_t>(balls), 2));

    PlaySession::Options options;
    options.seed = 64;
    options.assetsDir = assets;
    options.beforeLoad = [this](Platform::Engine&) {
      EventRegister::KVEventStartListening<GamePointsEvent>(&timer.open);
    };
    session = std::make_unique<PlaySession>(options);
    if (!session->IsLoaded()) return false;
    EventRegister::KVEventStartListening<GamePointsEvent>(&timer.close);
    Platform::Engine& engine = session->GetEngine();
    if (!GameField::LayOut(engine, side)) return false;
    for (int i = 0; i < WarmUpFrames; ++i) session->RunFrame();
    Snapshot(engine);
    // Blocks that break may already have during the warm-up.
    const std::size_t whole = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    return static_cast<int>(spheres.size()) == balls &&
           (artLevel < ArtLevel ? !boxes.empty() : boxes.size() >= whole);
  }

  void Snapshot(Platform::Engine& engine) {
    std::vector<Platform::CollisionShape*> shapes;
    engine.FindObjectsOfType<Platform::CollisionShape>(shapes);
    for (Platform::CollisionShape* shape : shapes) {
      if (shape->IsTrigger()) continue;
      Platform::Bounds b = shape->GetBounds();
      btVector3 centre(b.center.x, b.center.y, b.center.z);
      if (const Platform::PhysicsBody* body = shape->GetAttachedBody()) {
        Platform::Vector3 v = body->GetVelocity();
        spheres.push_back({centre, btVector3(v.x, v.y, v.z), b.extents.x});
      } else {
        boxes.push_back({centre, btVector3(b.extents.x, b.extents.y, b.extents.z)});
      }
    }
  }

  // Seconds spent on points events and record writes so far.
  double SavingSeconds() const {
    const GameDataManager* data = Game::Find().data;
    return timer.seconds + (data != nullptr ? data->Writes().seconds : 0.0);
  }

  void Shutdown() {
    if (session) session->Finish();
    session.reset();
    unsetenv("ZENTROVAN_DATA_DIR");
  }
  ~World() { Shutdown(); }
};

// Bare Bullet on a world's bodies: the boxes static, the balls dynamic spheres with the game's body
// settings (no gravity, z locked, no rotation, full bounce, no friction, swept with the game's
// threshold), passing through one another, stepped at the engine's fixed step as its frames would.
class BareBullet {
 public:
  explicit BareBullet(const World& w) {
    const int ballGroup = 1 << 1, staticGroup = 1 << 0;
    for (const auto& b : w.boxes) {
      _boxShapes.push_back(std::make_unique<btBoxShape>(b.half));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(_boxShapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->setRestitution(1.0f);
      o->setFriction(1.0f);
      _world.addCollisionObject(o.get(), staticGroup, ballGroup);
      o->forceActivationState(ISLAND_SLEEPING);
      _statics.push_back(std::move(o));
    }
    for (const auto& s : w.spheres) {
      _sphereShapes.push_back(std::make_unique<btSphereShape>(s.radius));
      btVector3 inertia(0, 0, 0);
      _sphereShapes.back()->calculateLocalInertia(1.0f, inertia);
      _motions.push_back(
          std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), s.centre)));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, _motions.back().get(), _sphereShapes.back().get(),
                                                    inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setLinearFactor(btVector3(1, 1, 0));
      body->setAngularFactor(btVector3(0, 0, 0));
      body->setRestitution(1.0f);
      body->setFriction(0.0f);
      body->setDamping(0.0f, 0.0f);
      // The game's own threshold (see the physics world sync), so both sides sweep the same steps.
      body->setCcdMotionThreshold(s.radius * 0.05f);
      body->setCcdSweptSphereRadius(s.radius);
      body->setLinearVelocity(s.velocity);
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0.0f);
      _world.addRigidBody(body.get(), ballGroup, staticGroup);
      body->setGravity(btVector3(0, 0, 0));
      _bodies.push_back(std::move(body));
    }
  }
  ~BareBullet() {
    for (auto& b : _bodies) _world.removeRigidBody(b.get());
    for (auto& o : _statics) _world.removeCollisionObject(o.get());
  }
  BareBullet(const BareBullet&) = delete;
  BareBullet& operator=(const BareBullet&) = delete;

  // One frame of 1/60 s: the fixed steps it holds.
  void Frame() {
    const float frame = 1.0f / 60.0f, step = Platform::Time::FixedStep();
    _accumulator += frame;
    while (_accumulator >= step) {
      _world.stepSimulation(step, 0, step);
      _accumulator -= step;
    }
  }

 private:
  BareBulletWorld _bullet;
  btDiscreteDynamicsWorld& _world = _bullet.world;
  std::vector<std::unique_ptr<btBoxShape>> _boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> _statics;
  std::vector<std::unique_ptr<btSphereShape>> _sphereShapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
  double _accumulator = 0.0;
};

}  // namespace ZvBench::GameBench
