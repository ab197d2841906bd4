/*
 * Checks how a set of feedback effects plays: floating text, particle bursts, scale punches and
 * sounds. Most tests fill a FeedbackSet on a scene object, call Play, step the engine by whole
 * frames and read what the engine's FeedbackSystem holds at that moment. Spawned text and
 * particles belong to the system and age with game time, so they do not depend on the set that
 * started them. The last test takes the same path from JSON scene text and counts sounds on a null
 * audio device.
 */
#include "platform/feedback/FeedbackSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

using namespace Platform;

namespace {

// One eighth of a second is exact in binary, so frame times add up without rounding: 8 frames make
// exactly 1 second, and a lifetime of 0.5 ends on frame 4.
constexpr float Frame = 0.125f;

FeedbackEffect Text(std::string text, float lifetime, float rise) {
  FeedbackEffect e;
  e.type = FeedbackType::FloatingText;
  e.text = std::move(text);
  e.lifetime = lifetime;
  e.speed = rise;
  e.color = Color(1, 1, 0, 1);
  return e;
}

// Gravity stays at its default here; the constant speed expected of the burst below relies on that
// default leaving the velocity alone.
FeedbackEffect Burst(int count, float lifetime, float speed) {
  FeedbackEffect e;
  e.type = FeedbackType::ParticleBurst;
  e.count = count;
  e.lifetime = lifetime;
  e.speed = speed;
  return e;
}

// The engine is declared before the system because members are initialized in that order and the
// system is looked up from the engine. GoogleTest builds a new fixture for each test, so no effect
// or sound player carries over.
struct FeedbackFixture : ::testing::Test {
  Engine engine{EngineSettings{Frame, 7}};
  FeedbackSystem& system = FeedbackSystem::Of(engine);
};

}  // namespace

TEST_F(FeedbackFixture, FloatingTextRisesFadesAndExpires) {
  FeedbackSet& set = engine.CreateSceneObject("Block").AddComponent<FeedbackSet>();
  set.effects = {Text("$", 1.0f, 2.0f)};
  set.effects[0].offset = {0, 0.5f, 0};
  set.SetText("$2");
  set.Play({3, 4, 0});
  ASSERT_EQ(system.FloatingTexts().size(), 1u);
  EXPECT_EQ(system.FloatingTexts()[0].text, "$2");
  EXPECT_EQ(system.FloatingTexts()[0].position, Vector3(3, 4.5f, 0));

  engine.RunFrames(4);  // half its life: risen 1 unit, still opaque
  const FloatingTextItem& text = system.FloatingTexts()[0];
  EXPECT_NEAR(text.position.y, 5.5f, 1e-5f);
  EXPECT_FLOAT_EQ(text.color.a, 1.0f);
  engine.RunFrames(2);  // three quarters: half faded
  // Alpha stays full through the first half of the life and drops to 0 over the rest: at 0.75 s of
  // 1 s it is (1 - 0.75) / 0.5 = 0.5.
  EXPECT_NEAR(system.FloatingTexts()[0].color.a, 0.5f, 1e-5f);
  engine.RunFrames(2);
  EXPECT_TRUE(system.FloatingTexts().empty());
  EXPECT_FALSE(system.IsBusy());
}

TEST_F(FeedbackFixture, ParticleBurstSpreadsAtItsSpeedInItsColour) {
  FeedbackSet& set = engine.CreateSceneObject("Block").AddComponent<FeedbackSet>();
  set.effects = {Burst(16, 0.5f, 4.0f)};
  set.SetParticleColor(Color(0.2f, 0.4f, 0.6f, 1));
  set.Play({1, 1, 1});
  ASSERT_EQ(system.Particles().size(), 16u);
  engine.RunFrame();
  for (const ParticleItem& p : system.Particles()) {
    EXPECT_NEAR(p.velocity.Length(), 4.0f, 1e-4f);
    // One frame at speed 4 covers 4 * 0.125 = 0.5 units. It also uses a quarter of the 0.5 s life,
    // and particles fade from the start, so alpha is already 1 - 0.25 = 0.75.
    EXPECT_NEAR(Vector3::Distance(p.position, {1, 1, 1}), 0.5f, 1e-4f);
    EXPECT_EQ(p.color.r, 0.2f);
    EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
  }
  engine.RunFrames(3);
  EXPECT_TRUE(system.Particles().empty());
}

TEST(FeedbackSystem, TheSameSeedGivesTheSameBurst) {
  // Each call builds its own engine, so the seed is the only thing that can differ between two
  // results.
  auto positions = [](std::uint32_t seed) {
    Engine engine{EngineSettings{Frame, seed}};
    FeedbackSet& set = engine.CreateSceneObject("Block").AddComponent<FeedbackSet>();
    set.effects = {Burst(5, 1.0f, 1.0f)};
    set.Play({0, 0, 0});
    engine.RunFrame();
    std::vector<Vector3> out;
    for (const ParticleItem& p : FeedbackSystem::Of(engine).Particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(3), positions(3));
  EXPECT_NE(positions(3), positions(4));
}

TEST_F(FeedbackFixture, EffectsOutliveTheSetAndADetachedSetOutlivesItsParent) {
  SceneObject& block = engine.CreateSceneObject("Block");
  SceneObject& death = engine.CreateSceneObject("DeathFeedback");
  death.GetTransform().SetParent(&block.GetTransform());
  block.GetTransform().SetPosition({2, 0, 0});
  FeedbackSet& set = death.AddComponent<FeedbackSet>();
  set.effects = {Burst(4, 2.0f, 1.0f), Text("x", 2.0f, 0.0f)};
  Ref<SceneObject> deathRef = &death;

  // Detaching has to come before the parent's destruction, or the set's object would go with it.
  // The object keeps its world position (2, 0, 0), which Play without an argument uses as the
  // origin.
  set.Detach();
  set.Play();
  EXPECT_EQ(system.FloatingTexts()[0].position, Vector3(2, 0, 0));
  engine.Destroy(block);
  // The delay of 1 s is 8 frames: the object is still there after 1 frame and gone after 9. The
  // effects live 2 s, or 16 frames, so they remain at frame 9 and have ended by frame 17.
  engine.Destroy(death, 1.0f);
  engine.RunFrame();
  EXPECT_FALSE(deathRef.IsEmpty());
  engine.RunFrames(8);
  EXPECT_TRUE(deathRef.IsEmpty());
  // What it spawned keeps playing to the end of its own life.
  EXPECT_EQ(system.Particles().size(), 4u);
  EXPECT_EQ(system.FloatingTexts().size(), 1u);
  engine.RunFrames(8);
  EXPECT_FALSE(system.IsBusy());
}

TEST_F(FeedbackFixture, ScalePunchSwellsAndRestoresAndRepeatsDoNotRatchet) {
  SceneObject& ball = engine.CreateSceneObject("Ball");
  ball.GetTransform().SetLocalScale({1, 1, 1});
  FeedbackSet& set = ball.AddComponent<FeedbackSet>();
  FeedbackEffect punch;
  punch.type = FeedbackType::ScalePunch;
  punch.punch = {0.5f, 0.5f, 0.5f};
  punch.lifetime = 1.0f;
  set.effects = {punch};
  set.Play();
  engine.RunFrames(2);
  const float swollen = ball.GetTransform().GetLocalScale().x;
  EXPECT_GT(swollen, 1.2f);
  set.Play();  // restarts from the scale before the first punch
  engine.RunFrames(2);
  // Both readings are taken 0.25 s into a punch, so they match only if the second punch starts
  // from scale 1. Starting from the swollen scale would make the ball bigger with every repeat.
  EXPECT_FLOAT_EQ(ball.GetTransform().GetLocalScale().x, swollen);
  engine.RunFrames(6);
  EXPECT_EQ(ball.GetTransform().GetLocalScale(), Vector3(1, 1, 1));
}

TEST_F(FeedbackFixture, SoundsReachThePlayerAndDelaysWaitForGameTime) {
  std::vector<std::string> played;
  system.SetSoundPlayer([&](const FeedbackSound& s) { played.push_back(s.clip); });
  FeedbackSet& set = engine.CreateSceneObject("Ball").AddComponent<FeedbackSet>();
  FeedbackEffect now, later;
  now.type = later.type = FeedbackType::Sound;
  now.clip = "boost";
  later.clip = "click";
  later.delay = 0.25f;
  set.effects = {now, later};
  set.Play();
  // A sound without a delay plays inside Play itself, before any frame runs. The one delayed by
  // 0.25 s is due on the second frame.
  EXPECT_EQ(played, std::vector<std::string>{"boost"});
  engine.RunFrame();
  EXPECT_EQ(played.size(), 1u);
  engine.RunFrame();
  EXPECT_EQ(played, (std::vector<std::string>{"boost", "click"}));
  // An inactive set ignores Play entirely: no sound is made and the play count stays at 1.
  set.active = false;
  set.Play();
  EXPECT_EQ(played.size(), 2u);
  EXPECT_EQ(set.PlayCount(), 1);
}

TEST_F(FeedbackFixture, EffectsAreFoundByKindAndLabel) {
  FeedbackSet& set = engine.CreateSceneObject("Block").AddComponent<FeedbackSet>();
  set.effects = {Burst(1, 1, 1), Text("a", 1, 1)};
  set.effects[1].label = "Amount";
  ASSERT_NE(set.FindEffect(FeedbackType::FloatingText), nullptr);
  EXPECT_EQ(set.FindEffect(FeedbackType::FloatingText)->text, "a");
  // The result points into the effects vector itself, so an effect can be edited through it, but
  // reassigning or growing the vector can leave the pointer dangling.
  EXPECT_EQ(set.FindEffect("Amount"), &set.effects[1]);
  EXPECT_EQ(set.FindEffect(FeedbackType::Sound), nullptr);
  EXPECT_EQ(set.FindEffect("Nothing"), nullptr);
}

TEST_F(FeedbackFixture, SetsLoadFromSceneFilesAndBareSoundNamesPlayTheShippedClips) {
  // Scene text names components by type, so the types are registered before it is loaded.
  RegisterPlatformComponents(Platform::GetRegistry(engine));
  auto device = std::make_unique<NullAudioDevice>();
  // Ownership moves to AudioSystem on the next line; this raw pointer is kept to read the play
  // count while the device is installed.
  NullAudioDevice* null = device.get();
  std::unique_ptr<AudioDevice> previous = AudioSystem::SetDevice(std::move(device));
  LogCapture log;
  Scene* scene = SceneLoader::LoadFromText(engine, R"({"objects": [{"name": "Block", "position": [1, 2, 0],
    "components": [{"type": "FeedbackSet", "effects": [
      {"type": "FloatingText", "label": "Amount", "text": "$", "color": "#FFD700", "lifetime": 0.8, "speed": 1.5},
      {"type": "ParticleBurst", "count": 6, "lifetime": 0.5, "speed": 2, "gravity": 9.8},
      {"type": "Sound", "clip": "hit", "volume": 0.5}]}]}]})",
                                           "feedback.json");
  ASSERT_NE(scene, nullptr) << log.Entries().size();
  FeedbackSet* set = scene->FindObject("Block")->GetComponent<FeedbackSet>();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->effects.size(), 3u);
  EXPECT_EQ(set->effects[1].type, FeedbackType::ParticleBurst);
  EXPECT_FLOAT_EQ(set->effects[1].gravity, 9.8f);
  set->FindEffect("Amount")->text = "$2";
  set->Play();
  EXPECT_EQ(system.FloatingTexts()[0].text, "$2");
  EXPECT_EQ(system.FloatingTexts()[0].position, Vector3(1, 2, 0));
  EXPECT_EQ(system.Particles().size(), 6u);
  EXPECT_EQ(null->TotalPlays(), 1);
  // A clip that cannot be read is reported and the rest of the set still plays.
  set->effects[2].clip = "no such sound";
  set->Play();
  EXPECT_EQ(null->TotalPlays(), 1);
  // No frame has run since the first Play, so its text is still alive and the second Play adds
  // another.
  EXPECT_EQ(system.FloatingTexts().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no such sound"));
  AudioSystem::SetDevice(std::move(previous));
}
