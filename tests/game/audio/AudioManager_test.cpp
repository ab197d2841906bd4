/*
 * Drives the audio manager through a small scene written as text, and in the last test through the
 * shipped main scene. The fixture registers a sound list, loads a scene whose AudioManager names
 * that list, and runs one frame before each test body. The tests then play, stop and change sounds
 * by name, let game time pass where a timer or clip has to run out, and read the outcome from the
 * sources and the timers map.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/support/GameWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundList.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"

namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Looping copies of shipped sounds, so only a stop ends them; "merge" is listed twice.
    auto list = std::make_shared<Platform::SoundList>();
    list->SetName("testsounds");
    for (auto [name, volume] : {std::pair{"hit", 0.8f}, {"merge", 0.3f}, {"merge", 0.8f}}) {
      Platform::SoundEntry entry;
      entry.name = name;
      entry.file = std::string("sounds/") + name + ".wav";
      entry.volume = volume;
      entry.loop = true;
      list->sounds.push_back(entry);
    }
    // The list has to be registered before the scene loads, since the scene refers to it by the
    // name set above.
    Platform::GetAssets(world.engine).Add(std::shared_ptr<Platform::DataAsset>(list));
    const char* scene = R"({ "objects": [
      { "name": "Audio", "components": [ { "type": "AudioManager", "soundList": "testsounds" } ] } ] })";
    ASSERT_NE(Platform::SceneLoader::LoadFromText(world.engine, scene, "audio test"), nullptr)
        << world.LogText();
    audio = AudioManager::Instance();
    world.engine.RunFrame();
  }
  // Uses at, which throws for a name with no timer; operator[] would insert a zero entry and hide
  // that it was missing.
  float Timer(const char* name) { return audio->timers.at(name); }

  GameTest::GameWorld world;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EverySoundGetsItsOwnSourceWithItsSettings) {
  ASSERT_EQ(audio->sounds.size(), 3u);
  for (const Sound& sound : audio->sounds) {
    ASSERT_TRUE(sound.source);
    EXPECT_EQ(sound.source->GetClip(), sound.clip);
    EXPECT_FLOAT_EQ(sound.source->GetVolume(), sound.volume);
    EXPECT_TRUE(sound.source->GetLoop());
  }
  // Entries 1 and 2 are both "merge" with the same file, yet they must not share a source, or
  // their volumes 0.3 and 0.8 could not both hold.
  EXPECT_NE(audio->sounds[1].source, audio->sounds[2].source);
  EXPECT_TRUE(audio->timers.empty());
}

TEST_F(AudioManagerTest, PlayOpensTheTimerAndDoesNothingWhileItPlays) {
  audio->play("hit");
  EXPECT_TRUE(audio->IsPlaying("hit"));
  // A play without a time counts down from infinity, which stays infinite whatever frame time is
  // taken off.
  EXPECT_EQ(Timer("hit"), std::numeric_limits<float>::infinity());
  // A finite value makes the second play visible: had it reopened the timer, infinity would be
  // read back instead of 5.
  audio->timers["hit"] = 5.0f;
  audio->play("hit");
  EXPECT_EQ(Timer("hit"), 5.0f) << "a playing sound keeps its timer";
  world.RunSeconds(3.0f);
  EXPECT_TRUE(audio->IsPlaying("hit"));
  audio->play("nothing");
  EXPECT_EQ(audio->timers.count("nothing"), 0u);
}

TEST_F(AudioManagerTest, ATimedPlayStopsWhenItsTimeRunsOut) {
  audio->play("hit", 2.0f, true);
  EXPECT_TRUE(audio->IsPlaying("hit"));
  // 1.95 s leaves 0.05 s on the timer, and the next 0.1 s carries it past the end.
  world.RunSeconds(1.95f);
  EXPECT_TRUE(audio->IsPlaying("hit"));
  world.RunSeconds(0.1f);
  EXPECT_FALSE(audio->IsPlaying("hit"));
  // The timer rests at exactly zero, not at the negative remainder of the last frame.
  EXPECT_EQ(Timer("hit"), 0.0f);
  // A spent timer stops its sound again every frame until a play sets it anew.
  audio->sounds[0].source->Play();
  world.engine.RunFrame();
  EXPECT_FALSE(audio->IsPlaying("hit"));
}

TEST_F(AudioManagerTest, TimedPlaysWithoutWriteAddUp) {
  audio->play("hit", 2.0f, false);
  audio->play("hit", 2.0f, false);
  // Unlike an untimed play, a timed one acts on a sound already playing: 2 + 2 = 4 s, so it still
  // plays at 3.9 s and has ended at 4.1 s.
  EXPECT_FLOAT_EQ(Timer("hit"), 4.0f);
  world.RunSeconds(3.9f);
  EXPECT_TRUE(audio->IsPlaying("hit"));
  world.RunSeconds(0.2f);
  EXPECT_FALSE(audio->IsPlaying("hit"));
  audio->play("hit", 1.0f, true);
  EXPECT_FLOAT_EQ(Timer("hit"), 1.0f) << "write replaces the time";
}

TEST_F(AudioManagerTest, ATimedPlayOfAnUnknownNameKeepsATimerOfItsOwn) {
  audio->play("ghost", 0.5f, true);
  EXPECT_FLOAT_EQ(Timer("ghost"), 0.5f);
  world.RunSeconds(1.0f);
  EXPECT_EQ(Timer("ghost"), 0.0f);
  EXPECT_FALSE(audio->IsPlaying("ghost"));
}

TEST_F(AudioManagerTest, StopLeavesTheTimer) {
  audio->play("hit", 2.0f, true);
  audio->stop("hit");
  EXPECT_FALSE(audio->IsPlaying("hit"));
  EXPECT_FLOAT_EQ(Timer("hit"), 2.0f);
}

TEST_F(AudioManagerTest, VolumeChangesStayBetweenTheThresholdAndOne) {
  audio->ChangeVolume("hit", -1.0f);
  // 0.8 - 1.0 would be -0.2, so the result is held at the lower limit of 0.4.
  EXPECT_FLOAT_EQ(audio->sounds[0].source->GetVolume(), 0.4f);
  audio->ChangeVolume("hit", 0.4f);
  audio->ChangeVolume("hit", 0.5f);
  // From 0.4 the two raises give 0.8 and then 1.3, which is held at 1.0.
  EXPECT_FLOAT_EQ(audio->sounds[0].source->GetVolume(), 1.0f);
  audio->ChangeVolume("nothing", 1.0f);
}

TEST_F(AudioManagerTest, OfTwoSoundsWithOneNameTheLaterCounts) {
  audio->play("merge");
  EXPECT_FALSE(audio->sounds[1].source->IsPlaying());
  EXPECT_TRUE(audio->sounds[2].source->IsPlaying());
  audio->ChangeVolume("merge", 0.1f);
  EXPECT_FLOAT_EQ(audio->sounds[1].source->GetVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio->sounds[2].source->GetVolume(), 0.9f);
  audio->stop("merge");
  EXPECT_FALSE(audio->IsPlaying("merge"));
}

TEST_F(AudioManagerTest, AnIndependentPlayLivesOnAChildForTheClipsLength) {
  audio->playIndependent("hit");
  audio->playIndependent("hit");
  // Kept as a Ref, not a raw pointer, so that it can still be asked below whether the object is
  // gone.
  Platform::Ref<Platform::SceneObject> player = audio->GetTransform().GetChild(0).GetSceneObject();
  EXPECT_EQ(player->GetName(), "hit");
  EXPECT_EQ(audio->GetTransform().GetChildCount(), 2u) << "independent plays overlap";
  EXPECT_TRUE(player->GetComponent<Platform::AudioSource>()->IsPlaying());
  EXPECT_FALSE(audio->IsPlaying("hit")) << "the sound's own source is not touched";
  EXPECT_EQ(audio->timers.count("hit"), 0u);
  const float length = audio->sounds[0].clip->Length();
  // The list entry loops, but the child must still go after one clip length; the extra 0.05 s
  // steps past the end.
  world.RunSeconds(length + 0.05f);
  EXPECT_TRUE(player.IsEmpty());
  audio->playIndependent("nothing");
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Warning, "nothing"));
}

TEST(AudioManagerScene, TheMainSceneListsTheShippedSounds) {
  GameTest::GameWorld world;
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  AudioManager* audio = Game::Find().audio;
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(audio->Find("break"), nullptr);
  EXPECT_NE(audio->Find("break")->clip, nullptr);
}

}  // namespace
