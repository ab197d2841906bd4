#pragma once
// What the game-frame benchmarks share: the real game (main scene, headless, saving to a temporary
// folder as the game does) on an opaque side × side picture with a number of balls, warmed up; its
// bodies as the physics holds them (for the baselines of StepBaselines.h); the time spent on points
// events, record writes and picture-progress writes; and the heap allocations a frame makes on the
// game's thread.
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
#include "game/pixels/LevelManager.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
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
    Snapshot();
    // Blocks that break may already have during the warm-up.
    const std::size_t whole = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    return static_cast<int>(spheres.size()) == balls &&
           (artLevel < ArtLevel ? !boxes.empty() : boxes.size() >= whole);
  }

  // Plays on for `frames` frames (from the launch clump into steady play) and takes the bodies again.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) session->RunFrame();
    Snapshot();
  }

  void Snapshot() {
    Platform::Engine& engine = session->GetEngine();
    boxes.clear();
    spheres.clear();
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

  // Seconds spent on points events, record writes and picture-progress writes so far.
  double SavingSeconds() const {
    const Game::Handles game = Game::Find();
    return timer.seconds + (game.data != nullptr ? game.data->Writes().seconds : 0.0) +
           (game.level != nullptr ? game.level->ProgressWrites().seconds : 0.0);
  }

  void Shutdown() {
    if (session) session->Finish();
    session.reset();
    unsetenv("ZENTROVAN_DATA_DIR");
  }
  ~World() { Shutdown(); }
};

}  // namespace ZvBench::GameBench
