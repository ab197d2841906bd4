// The player's Sound, Music and Vibration settings, obeyed at once by the audio manager and the
// vibration, in the shipped main scene.

#include <gtest/gtest.h>

#include <map>

#include "game/Game.h"
#include "game/audio/AudioManager.h"
#include "game/support/GameWorld.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/NullVibrationDevice.h"
#include "platform/device/Vibration.h"

namespace {

// Remembers every voice it is asked to play, with its volume now.
class RecordingDevice final : public Platform::AudioDevice {
 public:
  // A record outlives the stop of its voice, so a test can ask what was ever started as well as
  // what plays now.
  struct Voice {
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
    bool playing = true;
  };
  std::string Name() const override { return "recording"; }
  bool IsSilent() const override { return true; }
  Platform::AudioVoice Play(const std::shared_ptr<const Platform::AudioClip>& clip, float volume, float,
                            bool loop) override {
    // Serials start at 1 and rise by one for each play, so the map is ordered by start, and its
    // size equals the last serial as long as nothing is erased.
    const std::uint64_t serial = ++_serial;
    voices[serial] = {clip ? clip->GetName() : "", volume, loop, true};
    return {0, serial};
  }
  void Stop(Platform::AudioVoice voice) override {
    // Only marks the voice; erasing it would make Started forget it and break the link between map
    // size and serial. An unknown serial is ignored.
    if (auto it = voices.find(voice.serial); it != voices.end()) it->second.playing = false;
  }
  void SetVolume(Platform::AudioVoice voice, float volume) override {
    if (auto it = voices.find(voice.serial); it != voices.end()) it->second.volume = volume;
  }
  bool IsPlaying(Platform::AudioVoice voice) const override { return voices.count(voice.serial) > 0; }
  void StopAll() override {}

  // Voices of that clip still playing, and how loud the loudest of them is.
  int Playing(const std::string& clip) const {
    // A voice counts until Stop is called for it; nothing here ends it when its clip would have
    // run out.
    int n = 0;
    for (const auto& [serial, v] : voices) n += v.clip == clip && v.playing ? 1 : 0;
    return n;
  }
  float Loudest(const std::string& clip) const {
    // Zero can mean that no such voice plays or that all of them are muted, so tests pair it with
    // Playing where the difference matters.
    float loudest = 0.0f;
    for (const auto& [serial, v] : voices)
      if (v.clip == clip && v.playing) loudest = std::max(loudest, v.volume);
    return loudest;
  }
  int Started(const std::string& clip) const {
    int n = 0;
    for (const auto& [serial, v] : voices) n += v.clip == clip ? 1 : 0;
    return n;
  }

  std::map<std::uint64_t, Voice> voices;

 private:
  std::uint64_t _serial = 0;
};

class AudioSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<RecordingDevice>();
    // The raw pointer is taken before the move hands the device over, so the tests can read its
    // records afterwards.
    device = owned.get();
    // Installed before Start loads the game, so the very first voice, the music, is recorded too.
    Platform::AudioSystem::SetDevice(std::move(owned));
    auto counting = std::make_unique<Platform::NullVibrationDevice>();
    pulses = counting.get();
    Platform::Vibration::SetDevice(std::move(counting));
  }
  void TearDown() override {
    // Ownership was given away in SetUp, so device and pulses must not be used after these calls.
    Platform::AudioSystem::SetDevice(nullptr);
    Platform::Vibration::SetDevice(nullptr);
  }
  void Start(KVUserSettings settings) {
    // Settings are seeded before the load, so the game finds them as saved ones instead of having
    // them applied later.
    world.Seed([&](GameDataStore& s) {
      s.UserSettings = settings;
      // Cleared first, so that the saved balls are exactly four with the number 2, whatever the
      // store held.
      s.LevelData.ballNumbers.Clear();
      for (int i = 0; i < 4; ++i) s.LevelData.ballNumbers.Add(2);
    });
    ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
    world.engine.RunFrame();
    audio = Game::Find().audio;
    ASSERT_NE(audio, nullptr);
  }

  GameTest::GameWorld world;
  RecordingDevice* device = nullptr;
  Platform::NullVibrationDevice* pulses = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(AudioSettings, MusicPlaysWhileItIsOnAndStopsAndStartsAtOnce) {
  // These tests rely on a default KVUserSettings having sound, music and vibration on; each one
  // then switches off a single field.
  Start(KVUserSettings{});
  EXPECT_EQ(device->Playing("music"), 1) << "the loop starts with the game";
  EXPECT_GT(device->Loudest("music"), 0.0f);

  KVUserSettings off;
  off.Music = false;
  audio->ApplySettings(off);
  EXPECT_EQ(device->Playing("music"), 0);
  EXPECT_FALSE(audio->IsPlaying("music"));

  audio->ApplySettings(KVUserSettings{});
  EXPECT_EQ(device->Playing("music"), 1);
  EXPECT_TRUE(audio->IsPlaying("music"));
}

TEST_F(AudioSettings, SavedMusicOffKeepsTheGameQuietFromTheStart) {
  KVUserSettings settings;
  settings.Music = false;
  Start(settings);
  world.RunSeconds(1.0f);
  // Started also counts voices stopped since, so music that began briefly and was then cut would
  // fail here, where Playing would miss it.
  EXPECT_EQ(device->Started("music"), 0);
}

TEST_F(AudioSettings, SoundOffSilencesEverySoundEffectAtOnceButNotTheMusic) {
  Start(KVUserSettings{});
  audio->play("merge");
  ASSERT_GT(device->Loudest("merge"), 0.0f);

  KVUserSettings quiet;
  quiet.Sound = false;
  audio->ApplySettings(quiet);
  // Checks loudness, not the number of voices, because a muted effect may keep running at volume
  // zero.
  EXPECT_EQ(device->Loudest("merge"), 0.0f) << "a sound playing falls silent";
  EXPECT_GT(device->Loudest("music"), 0.0f);

  // Hits and breaks of the feedback sets start nothing while sound is off.
  const std::size_t before = device->voices.size();
  world.RunSeconds(6.0f);
  // Currency starts at 110, so a higher figure proves that blocks were hit; without hits, the
  // silence checked below would prove nothing.
  ASSERT_GT(Game::Find().data->PlayerData.currency, 110) << "blocks were hit";
  int started = 0;
  // With 5 voices so far, before is 5 and the walk begins at serial 6, the first voice started
  // after the sound went off. Voices at volume zero are allowed.
  for (auto it = device->voices.upper_bound(before); it != device->voices.end(); ++it)
    started += it->second.volume > 0.0f ? 1 : 0;
  EXPECT_EQ(started, 0);

  audio->ApplySettings(KVUserSettings{});
  world.RunSeconds(6.0f);
  EXPECT_GT(device->Started("hit") + device->Started("break"), 0) << "sound back on";
}

TEST_F(AudioSettings, VibrationOffStopsEveryPulse) {
  Start(KVUserSettings{});
  Platform::Vibration::Vibrate();
  EXPECT_EQ(pulses->PulseCount(), 1);
  KVUserSettings still;
  still.Vibration = false;
  audio->ApplySettings(still);
  Platform::Vibration::Vibrate();
  // The count is cumulative: staying at 1 shows that the call was dropped, and reaching 2 below
  // shows that it is not made up for later.
  EXPECT_EQ(pulses->PulseCount(), 1);
  audio->ApplySettings(KVUserSettings{});
  Platform::Vibration::Vibrate();
  EXPECT_EQ(pulses->PulseCount(), 2);
}

}  // namespace
