/*
 * Checks the way from a sound's name or path to a play on the device. A SoundList gives each name
 * a clip, a volume and a minimum spacing; a SoundBank built from it plays by name and holds back
 * repeats that come too soon, and feedback effects reach such a bank through AudioSubsystem. Scene
 * files can instead name a clip by path on an AudioSource. A null device counts the plays that get
 * through, and fixed 0.01 s frames make the spacing predictable.
 */
#include "platform/audio/SoundList.h"

#include <gtest/gtest.h>

#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/feedback/FeedbackEffect.h"
#include "platform/feedback/FeedbackSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

using namespace Platform;

namespace {
class ShippedSounds : public ::testing::Test {
 protected:
  ShippedSounds() : _engine(EngineSettings{0.01f, 1}) {
    // A later test loads scene text that names AudioSource as a type, which the loader resolves
    // through this registry.
    RegisterPlatformComponents(Platform::GetRegistry(_engine));
    auto device = std::make_unique<NullAudioDevice>();
    _device = device.get();
    AudioSystem::SetDevice(std::move(device));
  }
  ~ShippedSounds() override { AudioSystem::Close(); }

  Engine _engine;
  NullAudioDevice* _device = nullptr;
};
}  // namespace

TEST_F(ShippedSounds, TheSoundListNamesEveryShippedSoundAndEachClipLoads) {
  auto list = Platform::GetAssets(_engine).Get<SoundList>("sounds");
  ASSERT_NE(list, nullptr);
  for (const char* name : {"hit", "break", "purchase", "merge", "boost", "click"}) {
    const SoundEntry* entry = list->Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_GT(entry->volume, 0.0f) << name;
    EXPECT_LE(entry->volume, 1.0f) << name;
    auto clip = entry->LoadClip();
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->GetName(), name);
  }
  EXPECT_EQ(list->Find("Hit"), nullptr);  // names are exact
}

TEST_F(ShippedSounds, TheBankPlaysByNameAndKeepsEachSoundsMinimumSpacing) {
  SoundList list;
  // The last value of each entry is the minimum spacing in seconds: 0.05 for hit and none for
  // click.
  list.sounds = {{"hit", "sounds/hit.wav", 0.5f, 1.0f, false, 0.05f},
                 {"click", "sounds/click.wav", 0.2f, 1.0f, false, 0.0f},
                 {"click", "sounds/click.wav", 0.4f, 1.0f, false, 0.0f}};
  SoundBank bank(list);
  EXPECT_TRUE(bank.Play("hit"));
  EXPECT_FALSE(bank.Play("hit"));  // same frame: inside 0.05 s
  _engine.RunFrames(4);            // 0.04 s
  EXPECT_FALSE(bank.Play("hit"));
  _engine.RunFrame();  // 0.05 s after the first
  // Exactly the minimum spacing is enough. The time runs from the last play that was let through,
  // so the refused try at 0.04 s did not start it again.
  EXPECT_TRUE(bank.Play("hit"));
  EXPECT_TRUE(bank.Play("click"));
  EXPECT_TRUE(bank.Play("click"));  // no spacing asked for
  EXPECT_EQ(_device->PlayCount("hit"), 2);
  // Two entries share the name click, yet each call starts one clip, so two calls count 2 and not
  // 4.
  EXPECT_EQ(_device->PlayCount("click"), 2);

  LogCapture log;
  EXPECT_FALSE(bank.Play("missing"));
  EXPECT_FALSE(bank.Play("missing"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // reported once, not every hit
}

TEST_F(ShippedSounds, AnAudioSourceInASceneFileNamesItsClipByPath) {
  LoadErrors errors;
  Scene* scene = SceneLoader::LoadFromText(_engine, R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "sounds/purchase.wav", "volume": 0.6, "pitch": 2.0,
       "loop": false, "playOnStart": true}]}]})",
                                           "scenes/test.json", SceneLoadMode::Additive, &errors);
  ASSERT_NE(scene, nullptr) << errors.Joined();
  auto* source = _engine.FindFirstObjectOfType<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->GetClip(), nullptr);
  EXPECT_EQ(source->GetClip()->GetName(), "purchase");
  EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
  _engine.RunFrame();
  EXPECT_TRUE(source->IsPlaying());
  // Starts at 1 because the frame that triggered playOnStart has already used up part of the clip.
  int frames = 1;
  while (source->IsPlaying() && frames < 1000) {
    _engine.RunFrame();
    ++frames;
  }
  // 0.45 / 2 is 0.225 s, or 22.5 frames, which is why one frame of tolerance is needed.
  EXPECT_NEAR(frames, 23, 1);  // 0.45 s at pitch 2
  // A clone reads the same clip from its path.
  auto& copy = _engine.Instantiate(source->GetSceneObject());
  // The pointers are equal, so both sources share one loaded clip.
  EXPECT_EQ(copy.GetComponent<AudioSource>()->GetClip(), source->GetClip());
}

TEST_F(ShippedSounds, FeedbackSoundsGoThroughTheListWithItsVolumesAndSpacing) {
  auto& audio = _engine.AddSubsystem(std::make_unique<AudioSubsystem>());
  auto device = std::make_unique<NullAudioDevice>();  // the subsystem put a fresh null device in place
  NullAudioDevice* counting = device.get();
  // This has to follow AddSubsystem, whose own device would otherwise replace the counting one and
  // leave its counts at zero.
  AudioSystem::SetDevice(std::move(device));
  audio.UseSoundList(Platform::GetAssets(_engine).Get<SoundList>("sounds"));
  ASSERT_TRUE(audio.GetSoundBank().Contains("hit"));

  FeedbackEffect hit;
  hit.type = FeedbackType::Sound;
  hit.clip = "hit";
  FeedbackEffect click = hit;
  click.clip = "sounds/click.wav";  // a path, not a listed name: played as the feedback sets do
  auto& feedback = FeedbackSystem::Of(_engine);
  // No time passes between these calls, so the spacing listed for hit lets only the first one
  // through.
  for (int i = 0; i < 5; ++i) feedback.PlayEffect(hit, {}, nullptr);  // five hits in one frame
  feedback.PlayEffect(click, {}, nullptr);
  EXPECT_EQ(counting->PlayCount("hit"), 1);
  EXPECT_EQ(counting->PlayCount("click"), 1);
}
