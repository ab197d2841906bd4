// The game's frame as the field grows: pictures of 64, 128 and 256 pixels a side, each with 64, 256,
// 1024 and 4096 balls (cases "side/balls", e.g. "128/4096").
//
// Each case builds the real game (main scene, headless, saving to a temporary folder as the game
// does), plays a warm-up, then times full game frames. In the same case, the same bodies (the
// blocks, walls and balls as the game world holds them after its warm-up) are stepped by bare Bullet
// on the same fixed-step schedule, and the case reports, as counters:
//   ratio            game frame time / bare Bullet frame time (goal: at most 1.2)
//   bare_ms          the bare Bullet frame, in milliseconds
//   hits_per_frame   points events a frame
//   saving_share     share of the frame spent writing save files and handling points events
//   allocs_per_frame heap allocations a frame after the warm-up (goal: 0)
//   lattice_bodies   balls the physics steps outside Bullet, against the static boxes
// Goal: 4096 balls on the 128 picture under 16.7 ms a frame on one core.
//
// The relaunch cases ("relaunch/side/balls") time the second after every ball restarts from the
// spawn point at once (as when a picture completes, at its worst: all balls on one spot) against
// ordinary frames of the same world just before; `ratio` is that second's mean frame over the
// ordinary one (goal: at most 1.2), and the reporter prints it against the plain case too.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/events/EventRegister.h"
#include "core/events/GamePointsEvent.h"
#include "game/Game.h"
#include "game/autoplay/PlaySession.h"
#include "game/balls/Ball.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/RatioReporter.h"

// ---- Allocation counting: every heap allocation of the process while counting is on -----------

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

void* Allocate(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using Korvane::Engine::GamePointsEvent;
using Korvane::Tools::EventRegister;
using Clock = std::chrono::steady_clock;

// Blocks of 20 hit points (art level 9) outlast every measured frame, so the picture stays whole.
constexpr int ArtLevel = 9;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 60;
// Blocks are 0.2 units a side.
constexpr float BlockSize = 0.2f;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The shipped assets with one more picture: a fully opaque side × side picture "benchscale".
fs::path MakeAssets(const fs::path& root, int side) {
  fs::path shipped = Platform::AssetLibrary::DefaultRoot();
  fs::path assets = root / "assets";
  fs::create_directories(assets);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "resources")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  }
  fs::copy(shipped / "resources", assets / "resources", fs::copy_options::recursive);
  Platform::FrameCapture picture;
  picture.width = side;
  picture.height = side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      picture.rgba.push_back(static_cast<std::uint8_t>(x * 255 / side));
      picture.rgba.push_back(static_cast<std::uint8_t>(y * 255 / side));
      picture.rgba.push_back(160);
      picture.rgba.push_back(255);
    }
  }
  Platform::WritePng(picture, (assets / "resources" / "pixel images" / "benchscale.png").string());
  return assets;
}

// Times every points event from its first listener to its last (the per-hit work and, where the
// game saves on a hit, that save). The opening half subscribes before the scene loads.
struct PointsTimer {
  struct Open : Korvane::Tools::KVEventListener<GamePointsEvent> {
    Clock::time_point* start;
    void OnKVEvent(GamePointsEvent) override { *start = Clock::now(); }
  };
  struct Close : Korvane::Tools::KVEventListener<GamePointsEvent> {
    PointsTimer* timer;
    void OnKVEvent(GamePointsEvent) override {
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
    EventRegister::KVEventStopListening<GamePointsEvent>(&open);
    EventRegister::KVEventStopListening<GamePointsEvent>(&close);
  }
};

struct Box {
  btVector3 centre, half;
};
struct Sphere {
  btVector3 centre, velocity;
  float radius;
};

// One game world of one case.
struct World {
  TempFolder folder;
  PointsTimer timer;
  std::unique_ptr<PlaySession> session;
  std::vector<Box> boxes;
  std::vector<Sphere> spheres;

  bool Build(int side, int balls) {
    if (folder.path.empty()) return false;
    fs::path assets = MakeAssets(folder.path, side);
    setenv("ZENTROVAN_DATA_DIR", (folder.path / "data").c_str(), 1);
    GameDataStore save;
    save.LevelData.ArtLevel = ArtLevel;
    save.LevelData.ballNumbers.Clear();
    for (int i = 0; i < balls; ++i) save.LevelData.ballNumbers.Add(2);
    save.SaveConfigurations();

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
    Game::Handles game = Game::Find();
    if (game.generator == nullptr || game.balls == nullptr) return false;
    game.generator->ImageNames = {"benchscale"};
    // The field around the picture: walls 1.35 units beyond it, the balls spawning below it.
    const float h = static_cast<float>(side) * BlockSize / 2.0f;
    struct Wall {
      const char* name;
      Platform::Vector3 position, scale;
    };
    for (const Wall& w : {Wall{"LeftWall", {-(h + 1.35f), -1.0f, 0.0f}, {0.5f, 2 * h + 5.2f, 2.0f}},
                          Wall{"RightWall", {h + 1.35f, -1.0f, 0.0f}, {0.5f, 2 * h + 5.2f, 2.0f}},
                          Wall{"TopWall", {0.0f, h + 1.35f, 0.0f}, {2 * h + 3.2f, 0.5f, 2.0f}},
                          Wall{"BottomWall", {0.0f, -(h + 3.35f), 0.0f}, {2 * h + 3.2f, 0.5f, 2.0f}}}) {
      Platform::SceneObject* wall = engine.FindSceneObject(w.name);
      if (wall == nullptr) return false;
      wall->GetTransform().SetPosition(w.position);
      wall->GetTransform().SetLocalScale(w.scale);
    }
    game.balls->InstantiatePosition = {0.0f, -(h + 2.1f), 0.0f};
    for (int i = 0; i < WarmUpFrames; ++i) session->RunFrame();
    Snapshot(engine);
    return static_cast<int>(spheres.size()) == balls &&
           boxes.size() >= static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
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

  ~World() {
    if (session) session->Finish();
    session.reset();
    unsetenv("ZENTROVAN_DATA_DIR");
  }
};

// Bare Bullet on the world's bodies: the boxes static, the balls dynamic spheres with the game's
// body settings (no gravity, z locked, no rotation, full bounce, no friction, swept with the game's
// threshold), passing through one another; returns seconds a frame over `frames` frames.
double BareBulletFrameSeconds(const World& w, int frames) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, 0, 0));
  const int ballGroup = 1 << 1, staticGroup = 1 << 0;

  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const auto& b : w.boxes) {
    boxShapes.push_back(std::make_unique<btBoxShape>(b.half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(boxShapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setRestitution(1.0f);
    o->setFriction(1.0f);
    world.addCollisionObject(o.get(), staticGroup, ballGroup);
    o->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }
  std::vector<std::unique_ptr<btSphereShape>> sphereShapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (const auto& s : w.spheres) {
    sphereShapes.push_back(std::make_unique<btSphereShape>(s.radius));
    btVector3 inertia(0, 0, 0);
    sphereShapes.back()->calculateLocalInertia(1.0f, inertia);
    motions.push_back(
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), s.centre)));
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, motions.back().get(), sphereShapes.back().get(),
                                                  inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setLinearFactor(btVector3(1, 1, 0));
    body->setAngularFactor(btVector3(0, 0, 0));
    body->setRestitution(1.0f);
    body->setFriction(0.0f);
    body->setDamping(0.0f, 0.0f);
    body->setCcdMotionThreshold(s.radius * 0.05f);
    body->setCcdSweptSphereRadius(s.radius);
    body->setLinearVelocity(s.velocity);
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
    world.addRigidBody(body.get(), ballGroup, staticGroup);
    body->setGravity(btVector3(0, 0, 0));
    bodies.push_back(std::move(body));
  }

  const float frame = 1.0f / 60.0f, step = Platform::Time::FixedStep();
  double accumulator = 0.0;
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    accumulator += frame;
    while (accumulator >= step) {
      world.stepSimulation(step, 0, step);
      accumulator -= step;
    }
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
  return seconds / frames;
}

void BM_Scale(benchmark::State& state, int side, int balls) {
  World world;
  if (!world.Build(side, balls)) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  GameDataManager* data = Game::Find().data;
  const double pointsBefore = world.timer.seconds;
  const long eventsBefore = world.timer.events;
  const double writesBefore = data != nullptr ? data->Writes().seconds : 0.0;
  double frameSeconds = 0.0;
  long allocations = 0;
  for (auto _ : state) {
    g_allocations.store(0);
    auto t0 = Clock::now();
    g_counting.store(true);
    world.session->RunFrame();
    g_counting.store(false);
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocations += g_allocations.load();
  }
  const double frames = static_cast<double>(state.iterations());
  const double saving =
      (world.timer.seconds - pointsBefore) + (data != nullptr ? data->Writes().seconds - writesBefore : 0.0);
  const double bare = BareBulletFrameSeconds(world, static_cast<int>(state.iterations()));
  state.counters["ratio"] = bare > 0.0 ? frameSeconds / frames / bare : 0.0;
  state.counters["bare_ms"] = bare * 1000.0;
  state.counters["hits_per_frame"] = static_cast<double>(world.timer.events - eventsBefore) / frames;
  state.counters["saving_share"] = frameSeconds > 0.0 ? saving / frameSeconds : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["lattice_bodies"] =
      static_cast<double>(Platform::PhysicsWorld::Of(world.session->GetEngine()).GetLatticeBodyCount());
}

// Mean seconds of `frames` game frames.
double MeanFrameSeconds(World& world, int frames) {
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) world.session->RunFrame();
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_Relaunch(benchmark::State& state, int side, int balls) {
  World world;
  if (!world.Build(side, balls)) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  Game::Handles game = Game::Find();
  double ordinary = 0.0, relaunched = 0.0;
  for (auto _ : state) {
    ordinary += MeanFrameSeconds(world, MeasuredFrames);
    // Every ball back on the spawn point and launched again from there.
    for (const auto& ref : game.balls->GetBalls()) {
      if (Ball* ball = ref.Get(); ball != nullptr && ball->currentState != Ball::BallState::Merge) {
        ball->ResetState();
        ball->Initialize();
      }
    }
    auto start = Clock::now();
    relaunched += MeanFrameSeconds(world, MeasuredFrames);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / MeasuredFrames);
  }
  state.counters["ratio"] = ordinary > 0.0 ? relaunched / ordinary : 0.0;
  state.counters["ordinary_ms"] = ordinary / static_cast<double>(state.iterations()) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int side : {64, 128, 256}) {
    for (int balls : {64, 256, 1024, 4096}) {
      std::string name = std::to_string(side) + "/" + std::to_string(balls);
      benchmark::RegisterBenchmark(name.c_str(), BM_Scale, side, balls)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(MeasuredFrames)
          ->UseRealTime();
    }
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int balls : {1024, 4096}) {
    std::string name = "128/" + std::to_string(balls);
    benchmark::RegisterBenchmark(("relaunch/" + name).c_str(), BM_Relaunch, 128, balls)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    pairs.emplace_back("relaunch/" + name, name + "/");
  }
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
