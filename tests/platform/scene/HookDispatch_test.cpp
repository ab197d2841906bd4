// Frame phases visit only components whose class overrides the phase's hook; every override is
// reached however the component was made (added in code, read from a scene file, cloned from a
// template or a live object, built by a factory).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/detail/HookMask.h"

namespace Platform {
namespace {

struct Counter : Component {
  int steps = 0, frames = 0, lates = 0;
};

// Overrides declared protected, as most components do.
struct ProtectedHooks : Counter {
 protected:
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override { ++frames; }
  void OnLateFrame() override { ++lates; }
};

// One override declared private.
struct PrivateLate : Counter {
 private:
  void OnLateFrame() override { ++lates; }
};

// Overrides nothing itself: the hooks of its base still run.
struct Inherits : ProtectedHooks {};

// Overrides publicly.
struct PublicFrame : Counter {
  void OnFrame() override { ++frames; }
};

struct NoHooks : Component {};

static_assert(detail::HookMaskOf<NoHooks> == 0);
static_assert(detail::HookMaskOf<Counter> == 0);
static_assert(detail::HookMaskOf<ProtectedHooks> == detail::AllHooks);
static_assert(detail::HookMaskOf<Inherits> == detail::AllHooks);
static_assert(detail::HookMaskOf<PrivateLate> == detail::HookLateFrame);
static_assert(detail::HookMaskOf<PublicFrame> == detail::HookFrame);

struct Expected {
  int steps, frames, lates;
};

template <class T>
constexpr Expected ExpectedOf() {
  constexpr auto m = detail::HookMaskOf<T>;
  return {(m & detail::HookPhysicsStep) ? 1 : 0, (m & detail::HookFrame) ? 1 : 0,
          (m & detail::HookLateFrame) ? 1 : 0};
}

class FrameHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& r = Platform::GetRegistry(engine);
    r.Register<ProtectedHooks>("ProtectedHooks");
    r.Register<PrivateLate>("PrivateLate");
    r.Register<Inherits>("Inherits");
    r.Register<PublicFrame>("PublicFrame");
    r.Register<Counter>("Counter");
  }
  // Runs frames, one physics step each, and checks the counts of the object's single component.
  void ExpectCounts(SceneObject& o, Expected per, int frames = 3) {
    ASSERT_EQ(o.GetComponentCount(), 1u);
    auto* c = dynamic_cast<Counter*>(&o.GetComponentAt(0));
    ASSERT_NE(c, nullptr);
    engine.RunFrames(frames);
    EXPECT_EQ(c->steps, per.steps * frames);
    EXPECT_EQ(c->frames, per.frames * frames);
    EXPECT_EQ(c->lates, per.lates * frames);
  }

  // Fixed step = frame time: exactly one physics step per frame.
  Engine engine{EngineSettings{0.02f, 1}};
};

struct Way {
  const char* name;
  std::function<SceneObject&(Engine&, const std::string& type)> make;
};

const Way Ways[] = {
    {"scene file",
     [](Engine& e, const std::string& type) -> SceneObject& {
       std::string json =
           R"({"name": "S", "objects": [{"name": "O", "components": [{"type": ")" + type + R"("}]}]})";
       Scene* s = SceneLoader::LoadFromText(e, json, "test.json");
       EXPECT_NE(s, nullptr);
       return *e.FindSceneObject("O");
     }},
    {"template clone",
     [](Engine& e, const std::string& type) -> SceneObject& {
       LoadErrors errors;
       auto t = SceneLoader::ReadTemplate(Platform::GetAssets(e),
                                          R"({"name": "O", "components": [{"type": ")" + type + R"("}]})",
                                          "O.json", errors);
       EXPECT_TRUE(errors.Empty()) << errors.Joined();
       return e.Instantiate(*t);
     }},
    {"clone of a live object",
     [](Engine& e, const std::string& type) -> SceneObject& {
       auto& original = e.CreateSceneObject("O");
       original.AddComponent(Platform::GetRegistry(e).FindComponent(type)->create(),
                             Platform::GetRegistry(e).FindComponent(type)->type);
       SceneObject& copy = e.Instantiate(original);
       e.Destroy(original);
       return copy;
     }},
    {"factory with its type",
     [](Engine& e, const std::string& type) -> SceneObject& {
       const auto* entry = Platform::GetRegistry(e).FindComponent(type);
       auto& o = e.CreateSceneObject("O");
       o.AddComponent(entry->create(), entry->type);
       return o;
     }},
};

TEST_F(FrameHooksTest, EveryOverrideRunsWhicheverWayTheComponentWasMade) {
  struct Case {
    std::string type;
    Expected per;
  };
  const Case cases[] = {{"ProtectedHooks", ExpectedOf<ProtectedHooks>()},
                        {"PrivateLate", ExpectedOf<PrivateLate>()},
                        {"Inherits", ExpectedOf<Inherits>()},
                        {"PublicFrame", ExpectedOf<PublicFrame>()},
                        {"Counter", ExpectedOf<Counter>()}};
  for (const Way& way : Ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ": " + c.type);
      SceneObject& o = way.make(engine, c.type);
      ExpectCounts(o, c.per);
      engine.Destroy(o);
      engine.RunFrame();
    }
  }
}

TEST_F(FrameHooksTest, AddComponentInCodeRunsEveryOverride) {
  ExpectCounts(engine.CreateSceneObject("A").AddComponent<ProtectedHooks>().GetSceneObject(), {1, 1, 1});
  ExpectCounts(engine.CreateSceneObject("B").AddComponent<PrivateLate>().GetSceneObject(), {0, 0, 1});
  ExpectCounts(engine.CreateSceneObject("C").AddComponent<Inherits>().GetSceneObject(), {1, 1, 1});
}

TEST_F(FrameHooksTest, AComponentAddedUnderAnotherTypesIdentityStillRunsItsOwnHooks) {
  // Built by hand and filed under its base's identity: its own class cannot be told from that, so
  // it visits every phase rather than miss its overrides.
  auto& o = engine.CreateSceneObject("O");
  o.AddComponent(std::make_unique<ProtectedHooks>(), TypeIdOf<Counter>());
  ExpectCounts(o, {1, 1, 1});
  auto& unknown = engine.CreateSceneObject("U");
  unknown.AddComponent(std::make_unique<PrivateLate>(), nullptr);
  ExpectCounts(unknown, {0, 0, 1});
}

}  // namespace
}  // namespace Platform
