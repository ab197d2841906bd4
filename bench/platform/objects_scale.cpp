// Creating, activating and destroying many scene objects at once: copies of a template of four
// objects built in code the way a picture's block is (a root with a box shape and a small component
// holding hit points and references into the tree; a child drawing a cube with a shared material;
// two children holding feedback sets with two effects each, strings included).
//
// Cases, per copy count (1,024 and 16,384):
//   clone/<n>           Instantiate n copies under one inactive parent (OnCreate runs, nothing enables)
//   activate/<n>        SetActive(true) on that parent (every OnEnable), then the next frame (every
//                       OnStart); enable_ms and start_ms split it
//   destroy/<n>         Destroy each of n started copies, then the frame that takes them apart
//   deaths/256of16384   the frame that destroys 256 copies out of 16,384 (65,536 objects alive)
// Baselines, the same component objects built by plain C++ (no scene objects, no engine bookkeeping):
//   plain_build/<n>     n sets of the six components with their fields copied from a prototype, and
//                       four names and poses per set; both clone and activate print their ratio to it
//   plain_destroy/<n>   deleting those n sets
//   plain_deaths/256of16384  deleting 256 sets out of 16,384
// Counters: allocs_per_copy (clone), allocs_per_frame (deaths).

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/feedback/FeedbackSet.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxShape.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "support/CountingNew.h"
#include "support/RatioReporter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Engine;
using Platform::FeedbackEffect;
using Platform::FeedbackSet;
using Platform::FeedbackType;
using Platform::MeshRenderer;
using Platform::SceneObject;
using Platform::Template;

constexpr int Side = 128;
constexpr int Deaths = 256;
constexpr int Alive = Side * Side;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Stands in for the game's own components on the root: fields copied by cloning, references into
// the copy's tree remapped, and a start that looks its neighbours up.
class HitPoints final : public Platform::Component {
 public:
  int initial = 2;
  int maximum = 2;
  int current = 0;
  bool flicker = true;
  float flickerSeconds = 0.05f;
  Platform::Ref<MeshRenderer> renderer;
  Platform::Ref<FeedbackSet> hitFeedback;
  Platform::Ref<FeedbackSet> deathFeedback;

  void Describe(Platform::FieldVisitor& v) override {
    Component::Describe(v);
    v.Field("initial", initial);
    v.Field("maximum", maximum);
    v.Field("flicker", flicker);
    v.Field("flickerSeconds", flickerSeconds);
    v.Field("renderer", renderer);
    v.Field("hitFeedback", hitFeedback);
    v.Field("deathFeedback", deathFeedback);
  }

 protected:
  void OnEnable() override { current = initial; }
  void OnStart() override {
    _shape.Reset(GetComponent<Platform::BoxShape>());
    current = maximum;
  }

 private:
  Platform::Ref<Platform::BoxShape> _shape;
};

std::vector<FeedbackEffect> HitEffects() {
  FeedbackEffect text;
  text.type = FeedbackType::FloatingText;
  text.label = "Amount";
  text.text = "$";
  text.color = Platform::Color(1.0f, 0.82f, 0.25f, 1.0f);
  text.size = 0.42f;
  text.lifetime = 0.7f;
  text.speed = 1.2f;
  text.offset = {0.0f, 0.15f, -0.3f};
  FeedbackEffect sound;
  sound.type = FeedbackType::Sound;
  sound.clip = "hit";
  sound.volume = 0.5f;
  return {text, sound};
}

std::vector<FeedbackEffect> DeathEffects() {
  FeedbackEffect burst;
  burst.type = FeedbackType::ParticleBurst;
  burst.count = 10;
  burst.size = 0.09f;
  burst.lifetime = 0.5f;
  burst.speed = 2.0f;
  burst.gravity = 4.0f;
  FeedbackEffect sound;
  sound.type = FeedbackType::Sound;
  sound.clip = "break";
  sound.volume = 0.7f;
  return {burst, sound};
}

std::shared_ptr<Platform::Material> WhiteMaterial() {
  auto material = std::make_shared<Platform::Material>();
  material->SetMainColor(Platform::Color::White());
  return material;
}

std::unique_ptr<Template> MakeBlockTemplate(Engine& engine) {
  std::vector<std::unique_ptr<SceneObject>> objects;
  objects.push_back(engine.CreateTemplateObject("Block"));
  SceneObject& root = *objects.back();
  root.SetLayer(8);
  auto make_child = [&](const char* name) -> SceneObject& {
    objects.push_back(engine.CreateTemplateObject(name));
    objects.back()->GetTransform().SetParent(&root.GetTransform(), false);
    return *objects.back();
  };
  SceneObject& visual = make_child("Visual");
  visual.GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
  auto& renderer = visual.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(WhiteMaterial());
  auto& hit = make_child("HitFeedback").AddComponent<FeedbackSet>();
  hit.effects = HitEffects();
  auto& death = make_child("DeathFeedback").AddComponent<FeedbackSet>();
  death.effects = DeathEffects();
  root.AddComponent<Platform::BoxShape>().SetSize({0.2f, 0.2f, 0.2f});
  auto& points = root.AddComponent<HitPoints>();
  points.renderer = renderer;
  points.hitFeedback = hit;
  points.deathFeedback = death;
  return std::make_unique<Template>(std::move(objects));
}

// One engine with the template, a parent for the copies and the copies themselves.
struct Field {
  Engine engine;
  std::unique_ptr<Template> block = MakeBlockTemplate(engine);
  SceneObject* parent = nullptr;
  std::deque<SceneObject*> copies;
  int made = 0;

  Field() { engine.CreateScene("Objects"); }

  SceneObject& NewParent(bool active) {
    parent = &engine.CreateSceneObject("Picture");
    parent->SetActive(active);
    return *parent;
  }
  // Copies laid out as a picture's lattice, one cell further each time.
  void Clone(int count) {
    for (int i = 0; i < count; ++i, ++made) {
      const int cell = made % Alive;
      Platform::Vector3 at{0.2f * static_cast<float>(cell % Side), 0.2f * static_cast<float>(cell / Side),
                           0.0f};
      copies.push_back(
          &engine.Instantiate(*block, at, Platform::Quaternion::Identity(), &parent->GetTransform()));
    }
  }
  void DestroyAll() {
    if (parent != nullptr) engine.Destroy(*parent);
    parent = nullptr;
    copies.clear();
    engine.FlushDestroyed();
  }
};

void BM_Clone(benchmark::State& state, int n) {
  Field field;
  long long allocations = 0;
  for (auto _ : state) {
    field.NewParent(false);
    const long long before = ZvBench::allocationCount.load();
    const auto start = Clock::now();
    field.Clone(n);
    state.SetIterationTime(Seconds(start, Clock::now()));
    allocations += ZvBench::allocationCount.load() - before;
    field.DestroyAll();
  }
  state.counters["allocs_per_copy"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * n);
}

void BM_Activate(benchmark::State& state, int n) {
  Field field;
  double enable = 0.0, starts = 0.0;
  for (auto _ : state) {
    field.NewParent(false);
    field.Clone(n);
    const auto t0 = Clock::now();
    field.parent->SetActive(true);
    const auto t1 = Clock::now();
    field.engine.RunFrame();
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t2));
    enable += Seconds(t0, t1);
    starts += Seconds(t1, t2);
    field.DestroyAll();
  }
  const double count = static_cast<double>(state.iterations());
  state.counters["enable_ms"] = enable * 1e3 / count;
  state.counters["start_ms"] = starts * 1e3 / count;
}

void BM_Destroy(benchmark::State& state, int n) {
  Field field;
  for (auto _ : state) {
    field.NewParent(true);
    field.Clone(n);
    field.engine.RunFrame();
    const auto start = Clock::now();
    for (SceneObject* copy : field.copies) field.engine.Destroy(*copy);
    field.engine.RunFrame();
    state.SetIterationTime(Seconds(start, Clock::now()));
    field.copies.clear();
    field.DestroyAll();
  }
}

void BM_Deaths(benchmark::State& state) {
  Field field;
  field.NewParent(true);
  field.Clone(Alive);
  field.engine.RunFrames(2);
  long long allocations = 0;
  for (auto _ : state) {
    // Replacements first, started in a frame of their own, so the measured frame only destroys.
    field.Clone(Deaths);
    field.engine.RunFrame();
    const long long before = ZvBench::allocationCount.load();
    const auto start = Clock::now();
    for (int i = 0; i < Deaths; ++i) {
      field.engine.Destroy(*field.copies.front());
      field.copies.pop_front();
    }
    field.engine.RunFrame();
    state.SetIterationTime(Seconds(start, Clock::now()));
    allocations += ZvBench::allocationCount.load() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// ---- Baselines: the same component objects, plain C++ -------------------------------------

struct Pose {
  Platform::Vector3 position;
  Platform::Quaternion rotation;
  Platform::Vector3 scale{1.0f, 1.0f, 1.0f};
};

struct PlainBlock {
  std::string names[4];
  Pose poses[4];
  std::unique_ptr<Platform::BoxShape> shape;
  std::unique_ptr<HitPoints> points;
  std::unique_ptr<MeshRenderer> renderer;
  std::unique_ptr<FeedbackSet> hit;
  std::unique_ptr<FeedbackSet> death;
};

struct PlainPrototype {
  std::shared_ptr<Platform::Material> material = WhiteMaterial();
  std::vector<FeedbackEffect> hitEffects = HitEffects();
  std::vector<FeedbackEffect> deathEffects = DeathEffects();

  std::unique_ptr<PlainBlock> Build(int cell) const {
    auto b = std::make_unique<PlainBlock>();
    static const char* const names[4] = {"Block(Clone)", "Visual", "HitFeedback", "DeathFeedback"};
    for (int i = 0; i < 4; ++i) b->names[i] = names[i];
    b->poses[0].position = {0.2f * static_cast<float>(cell % Side), 0.2f * static_cast<float>(cell / Side),
                            0.0f};
    b->poses[1].scale = {0.2f, 0.2f, 0.2f};
    b->shape = std::make_unique<Platform::BoxShape>();
    b->shape->SetSize({0.2f, 0.2f, 0.2f});
    b->renderer = std::make_unique<MeshRenderer>();
    b->renderer->SetSharedMaterial(material);
    b->hit = std::make_unique<FeedbackSet>();
    b->hit->effects = hitEffects;
    b->death = std::make_unique<FeedbackSet>();
    b->death->effects = deathEffects;
    b->points = std::make_unique<HitPoints>();
    b->points->renderer = *b->renderer;
    b->points->hitFeedback = *b->hit;
    b->points->deathFeedback = *b->death;
    return b;
  }
};

void BM_PlainBuild(benchmark::State& state, int n) {
  PlainPrototype prototype;
  std::vector<std::unique_ptr<PlainBlock>> blocks;
  for (auto _ : state) {
    blocks.reserve(n);
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) blocks.push_back(prototype.Build(i));
    state.SetIterationTime(Seconds(start, Clock::now()));
    blocks.clear();
  }
}

void BM_PlainDestroy(benchmark::State& state, int n) {
  PlainPrototype prototype;
  std::vector<std::unique_ptr<PlainBlock>> blocks;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) blocks.push_back(prototype.Build(i));
    const auto start = Clock::now();
    blocks.clear();
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
}

void BM_PlainDeaths(benchmark::State& state) {
  PlainPrototype prototype;
  std::deque<std::unique_ptr<PlainBlock>> blocks;
  int made = 0;
  for (; made < Alive; ++made) blocks.push_back(prototype.Build(made));
  for (auto _ : state) {
    for (int i = 0; i < Deaths; ++i, ++made) blocks.push_back(prototype.Build(made % Alive));
    const auto start = Clock::now();
    for (int i = 0; i < Deaths; ++i) blocks.pop_front();
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
}

void Register() {
  auto timed = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond); };
  for (int n : {1024, Alive}) {
    const std::string c = std::to_string(n);
    timed(benchmark::RegisterBenchmark(("clone/" + c).c_str(), BM_Clone, n));
    timed(benchmark::RegisterBenchmark(("plain_build/" + c).c_str(), BM_PlainBuild, n));
    timed(benchmark::RegisterBenchmark(("activate/" + c).c_str(), BM_Activate, n));
    timed(benchmark::RegisterBenchmark(("destroy/" + c).c_str(), BM_Destroy, n));
    timed(benchmark::RegisterBenchmark(("plain_destroy/" + c).c_str(), BM_PlainDestroy, n));
  }
  const std::string deaths = std::to_string(Deaths) + "of" + std::to_string(Alive);
  timed(benchmark::RegisterBenchmark(("deaths/" + deaths).c_str(), BM_Deaths));
  timed(benchmark::RegisterBenchmark(("plain_deaths/" + deaths).c_str(), BM_PlainDeaths));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Register();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int n : {1024, Alive}) {
    const std::string c = std::to_string(n);
    pairs.emplace_back("clone/" + c + "/", "plain_build/" + c + "/");
    pairs.emplace_back("activate/" + c + "/", "plain_build/" + c + "/");
    pairs.emplace_back("destroy/" + c + "/", "plain_destroy/" + c + "/");
  }
  pairs.emplace_back("deaths/", "plain_deaths/");
  ZvBench::RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
