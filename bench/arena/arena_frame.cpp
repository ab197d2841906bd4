// One headless frame of the arena with 100 enemies (walkers, flyers and turrets in turn) fighting a
// player who stands still, against one frame of the same world with every kit component taken away
// (characters, abilities, controllers, brains, weapons, health and its displays, the referee), so
// only the engine layer's own objects remain: the same physics bodies, shapes, movers and
// renderers at the same places, moved by the benchmark itself as the kit would move them (each
// capsule mover walks, each dynamic body flies, back and forth). Both are measured in the same
// run; the ratio is printed at the end (goal: at most 3 times).
//   BM_ArenaKitFrame      the arena as the game runs it headless;
//   BM_ArenaEngineFrame   the same spawned world, kit components destroyed.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena/ArenaReferee.h"
#include "arena/ArenaSession.h"
#include "engine/health/Health.h"
#include "platform/PlatformComponents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kEnemies = 100;

// The round spread over the arena: walkers on the floor, flyers in rows above it, turrets on the
// floor between the walkers.
void FillArena(ArenaReferee& referee, Platform::AssetLibrary& assets) {
  const std::array<std::shared_ptr<Platform::Template>, 3> kinds = {
      assets.GetTemplate("ArenaWalker"), assets.GetTemplate("ArenaFlyer"), assets.GetTemplate("ArenaTurret")};
  // One wave of them all, placed where given.
  referee.Waves.assign(1, {});
  referee.SpawnJitter = 0.0f;
  std::vector<ArenaSpawn>& wave = referee.Waves[0].Enemies;
  for (int i = 0; i < kEnemies; ++i) {
    const int kind = i % 3;
    const int n = i / 3;
    const float x = -13.0f + 26.0f * static_cast<float>(n) / 33.0f;
    const float y = kind == 0 ? 1.0f : kind == 1 ? 2.5f + static_cast<float>(n % 4) * 2.0f : 0.6f;
    wave.push_back({kinds[kind], {x + (kind == 2 ? 0.4f : 0.0f), y, 0.0f}});
  }
}

// Every object of every scene, children included.
void Collect(Platform::Transform& t, std::vector<Platform::SceneObject*>& out) {
  out.push_back(&t.GetSceneObject());
  for (Platform::Transform* child : t.GetChildren()) Collect(*child, out);
}

struct Arena {
  explicit Arena(bool kit) : session(Options()) {
    if (!session.IsLoaded()) return;
    Platform::Engine& engine = session.GetEngine();
    ArenaReferee* referee = session.GetReferee();
    FillArena(*referee, Platform::GetAssets(engine));
    session.RunFrame();  // the round spawns
    // The player outlives the measurement, so the round never ends and the enemies keep fighting.
    if (auto* health = referee->GetPlayer()->GetComponent<Korvane::Engine::Health>())
      health->Invulnerable = true;
    if (!kit) {
      StripKit(engine);
      engine.FindObjectsOfType<Platform::CharacterMover>(movers);
      std::vector<Platform::PhysicsBody*> all;
      engine.FindObjectsOfType<Platform::PhysicsBody>(all);
      for (Platform::PhysicsBody* body : all)
        if (body->GetBodyType() == Platform::PhysicsBody::BodyType::Dynamic) bodies.push_back(body);
    }
    for (int i = 0; i < 60; ++i) session.RunFrame();  // settled, pools warm
    loaded = true;
  }

  static ArenaSession::Options Options() {
    ArenaSession::Options options;
    options.seed = 1;
    return options;
  }

  // Destroys every component whose type the engine layer does not register itself.
  static void StripKit(Platform::Engine& engine) {
    Platform::ComponentRegistry platformOnly;
    Platform::RegisterPlatformComponents(platformOnly);
    std::vector<Platform::SceneObject*> objects;
    std::vector<Platform::SceneObject*> roots;
    for (std::size_t s = 0; s < engine.GetSceneCount(); ++s) {
      engine.GetSceneAt(s).GetRootObjects(roots);
      for (Platform::SceneObject* root : roots) Collect(root->GetTransform(), objects);
    }
    for (Platform::SceneObject* o : objects) {
      for (std::size_t c = 0; c < o->GetComponentCount(); ++c) {
        Platform::Component& component = o->GetComponentAt(c);
        if (platformOnly.FindComponent(component.GetTypeName()) == nullptr) engine.Destroy(component);
      }
    }
  }

  // The engine-only frame: the walk and flight the kit gives its characters, given directly.
  void MoveBodies() {
    const float direction = (frame / 100) % 2 == 0 ? 1.0f : -1.0f;
    const float dt = 1.0f / 60.0f;
    for (Platform::CharacterMover* mover : movers)
      mover->Move(Platform::Vector3{4.0f * direction, -1.0f, 0.0f} * dt);
    for (Platform::PhysicsBody* body : bodies) body->SetVelocity({2.0f * direction, 0.0f, 0.0f});
    ++frame;
  }

  ArenaSession session;
  bool loaded = false;
  std::vector<Platform::CharacterMover*> movers;
  std::vector<Platform::PhysicsBody*> bodies;
  int frame = 0;
};

void Frames(benchmark::State& state, bool kit) {
  Arena arena(kit);
  if (!arena.loaded) {
    state.SkipWithError("the arena did not load");
    return;
  }
  for (auto _ : state) {
    if (!kit) arena.MoveBodies();
    arena.session.RunFrame();
  }
  state.counters["movers"] = static_cast<double>(arena.movers.size());
  state.counters["bodies"] = static_cast<double>(arena.bodies.size());
}

void BM_ArenaKitFrame(benchmark::State& state) {
  Frames(state, true);
}
void BM_ArenaEngineFrame(benchmark::State& state) {
  Frames(state, false);
}

BENCHMARK(BM_ArenaEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaKitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  ZvBench::RatioReporter reporter(
      std::vector<std::pair<std::string, std::string>>{{"BM_ArenaKitFrame", "BM_ArenaEngineFrame"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
