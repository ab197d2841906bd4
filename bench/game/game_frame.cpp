// The game's frame and its speed of play.
//
// BM_GameFrame64x64_64Balls: one headless frame of the real game (main scene) on a 64 × 64 picture
// (4096 blocks) with 64 balls, saving to a temporary folder on every hit as the game does.
// BM_BareBullet64x64_64Balls: the same bodies (the blocks, walls and balls as that game world holds
// them after its warm-up) stepped by bare Bullet on the same fixed-step schedule. Goal: game frame
// at most 2 × the bare step. The game frame also reports, as counters, the hits per frame and the
// share of its time spent handling points events and writing the record files.
// BM_MainSceneAutoplay: ten minutes of game time on the shipped main scene with the autoplayer,
// reported as game seconds per real second (its baseline is real time itself).
//
// After the run the reporter prints "ratio A / B = x" for the pair and the autoplay speed.

#include <benchmark/benchmark.h>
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
#include "game/autoplay/PlaySession.h"
#include "game/balls/BallsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataStore.h"
#include "game/pixels/ImageBlocksGenerator.h"
#include "support/RatioReporter.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereShape.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Engine::GamePointsEvent;
using Korvane::Tools::EventRegister;
using Clock = std::chrono::steady_clock;

constexpr int Side = 64;
constexpr int Balls = 64;
// Blocks of 20 hit points (art level 9) outlast every measured frame, so the picture stays whole.
constexpr int ArtLevel = 9;
constexpr int WarmUpFrames = 120;

// A folder that removes itself; holds the data folder and the bench's assets.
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

// The shipped assets with one more picture: every top-level entry linked, resources copied with a
// fully opaque 64 × 64 picture "bench64" added.
fs::path MakeAssets(const fs::path& root) {
  fs::path shipped = Platform::AssetLibrary::DefaultRoot();
  fs::path assets = root / "assets";
  fs::create_directories(assets);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "resources")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  }
  fs::copy(shipped / "resources", assets / "resources", fs::copy_options::recursive);
  Platform::FrameCapture picture;
  picture.width = Side;
  picture.height = Side;
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      picture.rgba.push_back(static_cast<std::uint8_t>(x * 4));
      picture.rgba.push_back(static_cast<std::uint8_t>(y * 4));
      picture.rgba.push_back(160);
      picture.rgba.push_back(255);
    }
  }
  Platform::WritePng(picture, (assets / "resources" / "pixel images" / "bench64.png").string());
  return assets;
}

// Times every points event from its first listener to its last: the game manager's save of the
// three records and the menu's refresh. The opening half subscribes before the scene loads.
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

// The game world of the frame benchmark, built once and kept for both benchmarks.
struct World {
  TempFolder folder;
  PointsTimer timer;
  std::unique_ptr<PlaySession> session;

  // Bodies as the game world holds them after its warm-up.
  struct Box {
    btVector3 centre, half;
  };
  struct Sphere {
    btVector3 centre, velocity;
    float radius;
  };
  std::vector<Box> boxes;
  std::vector<Sphere> spheres;
  int ballLayer = Game::BallsLayer;

  bool Build() {
    if (folder.path.empty()) return false;
    fs::path assets = MakeAssets(folder.path);
    fs::path data = folder.path / "data";
    setenv("ZENTROVAN_DATA_DIR", data.c_str(), 1);
    GameDataStore save;
    save.LevelData.ArtLevel = ArtLevel;
    save.LevelData.ballNumbers.Clear();
    for (int i = 0; i < Balls; ++i) save.LevelData.ballNumbers.Add(2);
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
    game.generator->ImageNames = {"bench64"};
    // The picture is 12.8 units a side: widen the field around it and spawn the balls below it.
    struct Wall {
      const char* name;
      Platform::Vector3 position, scale;
    };
    for (const Wall& w : {Wall{"LeftWall", {-7.75f, -1.0f, 0.0f}, {0.5f, 18.0f, 2.0f}},
                          Wall{"RightWall", {7.75f, -1.0f, 0.0f}, {0.5f, 18.0f, 2.0f}},
                          Wall{"TopWall", {0.0f, 7.75f, 0.0f}, {16.0f, 0.5f, 2.0f}},
                          Wall{"BottomWall", {0.0f, -9.75f, 0.0f}, {16.0f, 0.5f, 2.0f}}}) {
      Platform::SceneObject* wall = engine.FindSceneObject(w.name);
      if (wall == nullptr) return false;
      wall->GetTransform().SetPosition(w.position);
      wall->GetTransform().SetLocalScale(w.scale);
    }
    game.balls->InstantiatePosition = {0.0f, -8.5f, 0.0f};
    for (int i = 0; i < WarmUpFrames; ++i) session->RunFrame();
    Snapshot(engine);
    return static_cast<int>(spheres.size()) == Balls && boxes.size() >= static_cast<std::size_t>(Side * Side);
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

  void Shutdown() {
    if (session) session->Finish();
    session.reset();
    unsetenv("ZENTROVAN_DATA_DIR");
  }
};

// Built by the first frame benchmark, dropped before the autoplay run (one engine at a time).
std::unique_ptr<World> g_world;
bool g_worldTried = false;

World* GetWorld() {
  if (!g_worldTried) {
    g_worldTried = true;
    g_world = std::make_unique<World>();
    if (!g_world->Build()) g_world.reset();
  }
  return g_world.get();
}

void DropWorld() {
  if (g_world) g_world->Shutdown();
  g_world.reset();
}

void BM_GameFrame64x64_64Balls(benchmark::State& state) {
  if (GetWorld() == nullptr) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  PointsTimer& timer = g_world->timer;
  GameDataManager* data = Game::Find().data;
  const double writesBefore = data != nullptr ? data->Writes().seconds : 0.0;
  double savingBefore = timer.seconds;
  long eventsBefore = timer.events;
  double frameSeconds = 0.0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    g_world->session->RunFrame();
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  double saving = timer.seconds - savingBefore + (data != nullptr ? data->Writes().seconds - writesBefore : 0.0);
  state.counters["hits_per_frame"] =
      static_cast<double>(timer.events - eventsBefore) / static_cast<double>(state.iterations());
  state.counters["saving_share"] = frameSeconds > 0.0 ? saving / frameSeconds : 0.0;
  state.counters["blocks"] = static_cast<double>(Game::CountLiveBlocks(g_world->session->GetEngine()));
}

// Bare Bullet: the same boxes as static objects, the same balls as dynamic spheres with the game's
// body settings (no gravity, z locked, no rotation, full bounce, no friction, swept when fast), balls
// passing through one another, stepped at the engine's fixed step as its frames would.
void BM_BareBullet64x64_64Balls(benchmark::State& state) {
  if (GetWorld() == nullptr) {
    state.SkipWithError("the game world could not be built (see the log)");
    return;
  }
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, 0, 0));
  const int ballGroup = 1 << 1, staticGroup = 1 << 0;

  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const auto& b : g_world->boxes) {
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
  for (const auto& s : g_world->spheres) {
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
    // The game's own threshold (see the physics world sync), so both sides sweep the same steps.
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
  for (auto _ : state) {
    accumulator += frame;
    while (accumulator >= step) {
      world.stepSimulation(step, 0, step);
      accumulator -= step;
    }
  }
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

// Ten minutes of game time on the shipped main scene, the autoplayer playing, from a fresh save.
void BM_MainSceneAutoplay(benchmark::State& state) {
  constexpr double Seconds = 600.0;
  DropWorld();
  double gameSeconds = 0.0, realSeconds = 0.0;
  for (auto _ : state) {
    TempFolder folder;
    setenv("ZENTROVAN_DATA_DIR", (folder.path / "data").c_str(), 1);
    PlaySession::Options options;
    options.seed = 42;
    options.autoplay = true;
    PlaySession session(options);
    if (!session.IsLoaded()) {
      state.SkipWithError("the main scene could not be loaded");
      break;
    }
    session.RunUntil(Seconds);
    PlayStats end = session.Finish();
    gameSeconds += end.gameSeconds;
    realSeconds += end.realSeconds;
    state.counters["balls"] = static_cast<double>(end.balls.size());
    state.counters["pictures"] = end.picturesCompleted;
    unsetenv("ZENTROVAN_DATA_DIR");
  }
  state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}

// Adds the autoplay speed to the printed ratios: game seconds against the real seconds they took.
class Reporter : public ZvBench::RatioReporter {
 public:
  using RatioReporter::RatioReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      auto it = r.counters.find("game_s_per_real_s");
      if (it != r.counters.end()) _speed = it->second.value;
    }
    RatioReporter::ReportRuns(runs);
  }
  void Finalize() override {
    RatioReporter::Finalize();
    if (_speed > 0) std::printf("ratio game seconds / real seconds (main scene, autoplay) = %.0f\n", _speed);
  }

 private:
  double _speed = 0.0;
};

}  // namespace

BENCHMARK(BM_GameFrame64x64_64Balls)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareBullet64x64_64Balls)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainSceneAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Reporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_GameFrame64x64_64Balls", "BM_BareBullet64x64_64Balls"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  DropWorld();
  benchmark::Shutdown();
  return 0;
}
