// One frame of 256 walking characters on each controller kind, against one frame of the same
// capsule movers or physics bodies moved directly through the engine layer, in the same run (ratios
// printed at the end; goal: at most 1.5 times):
//   Characters/<kind>  player characters (Character, a walker reading the "Horizontal" axis, the
//                      controller and its capsule mover or body), walking back and forth on a floor;
//   MoversAlone/<kind> the same movers or bodies with the same walk, given by the benchmark itself:
//                      Move on each capsule, MovePosition on each kinematic body, SetVelocity on
//                      each dynamic body (the velocity its controller gives a grounded walker: along
//                      the floor, nothing into it), then the frame;
//   MoversAndRays/<kind> the same for the two body kinds, plus the one ground ray a frame each body
//                      controller casts: the work those controllers must do, so their baseline.
// The ratios printed: the capsule kind against its movers alone, the body kinds against their movers
// and rays.
// Kinds: 0 capsule mover, 1 kinematic body, 2 dynamic body. Times are per frame; "per_character"
// is the time per character.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/KVCharacterController.h"
#include "engine/controllers/KVKinematicRBController.h"
#include "engine/controllers/KVRigidBodyController.h"
#include "engine/layers/LayerManager.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/RatioReporter.h"

namespace {

using namespace Platform;
using namespace Korvane::Engine;

constexpr int kCount = 256;
constexpr float kFrame = 0.02f;
constexpr float kWalkSpeed = 10.0f;
// Frames walked in one direction before turning: the walkers stay within 20 units of their start.
constexpr int kLeg = 100;

enum Kind { Capsule = 0, Kinematic = 1, Dynamic = 2 };

// A floor, the input axes, and 256 objects on a 16 x 16 grid, each with the kind's physics part.
struct Field {
  explicit Field(Kind kind, bool characters) : engine(EngineSettings{kFrame, 1}), kind(kind) {
    Time::SetFixedStep(kFrame);
    InputSystem::Of(engine).SetSettings(*InputSettings::Parse(
        R"({"axes": [{"name": "Horizontal", "negative": ["<Keyboard>/leftArrow"], "positive": ["<Keyboard>/rightArrow"]},
                     {"name": "Vertical", "negative": ["<Keyboard>/downArrow"], "positive": ["<Keyboard>/upArrow"]}]})",
        "bench"));
    world = &PhysicsWorld::Of(engine);
    SceneObject& floor = engine.CreateSceneObject("Floor");
    floor.SetLayer(Layers::GroundLayer);
    floor.GetTransform().SetPosition({24, -0.5f, 24});
    floor.AddComponent<BoxShape>().SetSize({200, 1, 200});
    for (int i = 0; i < kCount; ++i) {
      SceneObject& o = engine.CreateSceneObject("Walker");
      o.SetLayer(LayerManager::PlayerLayer);
      o.GetTransform().SetPosition({3.0f * (i % 16), 1.0f, 3.0f * (i / 16)});
      if (characters) o.AddComponent<Character>().CharacterType = Character::CharacterTypes::Player;
      switch (kind) {
        case Capsule:
          movers.push_back(&o.AddComponent<CharacterMover>());
          if (characters) o.AddComponent<KVCharacterController>();
          break;
        case Kinematic: {
          o.AddComponent<CapsuleShape>();
          auto& body = o.AddComponent<PhysicsBody>();
          body.SetBodyType(PhysicsBody::BodyType::Kinematic);
          bodies.push_back(&body);
          if (characters) o.AddComponent<KVKinematicRBController>()._groundRayLength = 1.1f;
          break;
        }
        case Dynamic: {
          auto& shape = o.AddComponent<CapsuleShape>();
          auto& body = o.AddComponent<PhysicsBody>();
          body.SetAngularFactor({0, 0, 0});
          body.SetFriction(0.0f);
          body.SetUseGravity(false);
          bodies.push_back(&body);
          if (characters) {
            auto& controller = o.AddComponent<KVRigidBodyController>();
            controller._collider = &shape;
            controller.GroundLayerMask = Layers::Bit(Layers::GroundLayer);
          }
          break;
        }
      }
      if (characters) o.AddComponent<CharacterMovement>().WalkSpeed = kWalkSpeed;
    }
    // Settle on the floor before measuring.
    for (int i = 0; i < 20; ++i) Frame(0.0f);
  }
  ~Field() { Layers::ResetToDefaults(); }

  // The walk of frame n: right for a leg, then left for a leg.
  float Direction() const { return (frame / kLeg) % 2 == 0 ? 1.0f : -1.0f; }

  // One frame of characters: the key follows the walk; the kit does the rest.
  void CharacterFrame() {
    if (frame % kLeg == 0) {
      InputSystem& input = InputSystem::Of(engine);
      input.QueueKey(Key::RightArrow, Direction() > 0);
      input.QueueKey(Key::LeftArrow, Direction() < 0);
    }
    engine.RunFrame(kFrame);
    ++frame;
  }

  // One frame of bare movers: the same walk given directly (the capsule with the small push against
  // the floor its controller gives, a dynamic body along the floor as its grounded controller keeps
  // it); with rays, each body first casts the ground ray its controller would.
  void Frame(float speed, bool rays = false) {
    const Vector3 velocity{speed * Direction(), kind == Dynamic ? 0.0f : -1.0f, 0.0f};
    if (rays) {
      for (PhysicsBody* body : bodies) {
        grounded += world->Raycast(body->GetSceneObject().GetTransform().GetPosition(), Vector3::Down(), 1.1f,
                                   Layers::Bit(Layers::GroundLayer), QueryTriggers::Ignore);
      }
    }
    for (CharacterMover* mover : movers) mover->Move(velocity * kFrame);
    for (PhysicsBody* body : bodies) {
      if (kind == Kinematic) {
        body->MovePosition(body->GetPosition() + Vector3{velocity.x, 0.0f, 0.0f} * kFrame);
      } else {
        body->SetVelocity(velocity);
      }
    }
    engine.RunFrame(kFrame);
    ++frame;
  }

  Engine engine;
  Kind kind;
  PhysicsWorld* world = nullptr;
  std::vector<CharacterMover*> movers;
  std::vector<PhysicsBody*> bodies;
  int frame = 0;
  int grounded = 0;
};

void PerCharacter(benchmark::State& state) {
  state.counters["per_character"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Characters(benchmark::State& state) {
  Field field(static_cast<Kind>(state.range(0)), true);
  for (auto _ : state) field.CharacterFrame();
  PerCharacter(state);
}
BENCHMARK(BM_Characters)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_MoversAlone(benchmark::State& state) {
  Field field(static_cast<Kind>(state.range(0)), false);
  for (auto _ : state) field.Frame(kWalkSpeed);
  PerCharacter(state);
}
BENCHMARK(BM_MoversAlone)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_MoversAndRays(benchmark::State& state) {
  Field field(static_cast<Kind>(state.range(0)), false);
  for (auto _ : state) field.Frame(kWalkSpeed, true);
  benchmark::DoNotOptimize(field.grounded);
  PerCharacter(state);
}
BENCHMARK(BM_MoversAndRays)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // 256 characters without animation controllers each say so once at creation.
  Log::SetMinimumLevel(LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.emplace_back("BM_Characters/0", "BM_MoversAlone/0");
  for (int kind = 1; kind < 3; ++kind) {
    pairs.emplace_back("BM_Characters/" + std::to_string(kind), "BM_MoversAndRays/" + std::to_string(kind));
  }
  ZvBench::RatioReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
