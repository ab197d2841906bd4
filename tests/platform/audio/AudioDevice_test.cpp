/*
 * Exercises the decoding of WAV bytes into clips, then the two devices that play them: a null
 * device that only counts, and an SDL device run on the dummy driver. Sounds come from the shipped
 * assets folder and go to Play as shared clips; the voice it returns is the handle for IsPlaying
 * and Stop. The last test goes through AudioSystem, which holds the current device and is silent
 * again after Close.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/backends/SdlAudioDevice.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An unreadable file gives an empty byte vector, which FromWavBytes turns into a null clip, so a
// missing sound shows up here as null.
std::shared_ptr<const AudioClip> ShippedClip(const std::string& name) {
  return AudioClip::FromWavBytes(name, ReadFile(std::string(ZV_ASSETS_DIR) + "/sounds/" + name + ".wav"));
}
}  // namespace

TEST(AudioClip, ShippedSoundsDecodeWithTheirLength) {
  struct Case {
    const char* name;
    float seconds;
  };
  for (Case c : {Case{"hit", 0.09f}, Case{"break", 0.32f}, Case{"purchase", 0.45f}, Case{"merge", 0.7f},
                 Case{"boost", 0.42f}, Case{"click", 0.035f}}) {
    auto clip = ShippedClip(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->GetName(), c.name);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    // 1e-4 s is about four samples at 44100 Hz, enough for lengths rounded to whole samples.
    EXPECT_NEAR(clip->Length(), c.seconds, 1e-4) << c.name;
  }
}

TEST(AudioClip, BytesThatAreNoReadableWavAreLoggedWithTheNameAndGiveNoClip) {
  const std::vector<std::uint8_t> hit = ReadFile(std::string(ZV_ASSETS_DIR) + "/sounds/hit.wav");
  // A plain WAV header takes 44 bytes, and the patch below relies on the data chunk's size sitting
  // in bytes 40 to 43.
  ASSERT_GT(hit.size(), 44u);
  // The data chunk of hit.wav claims 3 GB: refused on its header, before anything is allocated.
  std::vector<std::uint8_t> claimsTooMuch = hit;
  // The size is little-endian, so these four bytes read as 0xB0000000, or 2952790016 bytes.
  claimsTooMuch[40] = 0x00, claimsTooMuch[41] = 0x00, claimsTooMuch[42] = 0x00, claimsTooMuch[43] = 0xB0;
  std::vector<std::uint8_t> cut(hit.begin(), hit.begin() + 36);  // the format chunk and no data
  // The RIFF and WAVE tags are right, but the two bytes after them are too few for a chunk header.
  std::vector<std::uint8_t> junk{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {{"empty", {}, "empty"},
                        {"junk", junk, "no format chunk"},
                        {"cut", cut, "no sample data"},
                        {"huge", claimsTooMuch, "chunk \"data\" claims"}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromWavBytes(c.name, c.bytes), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + c.name + "\"")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.name;
  }
}

TEST(NullAudioDevice, CountsPlaysPerClipAndReportsNothingPlaying) {
  NullAudioDevice device;
  auto hit = ShippedClip("hit");
  AudioVoice first = device.Play(hit, 1.0f, 1.0f, false);
  AudioVoice second = device.Play(hit, 0.5f, 2.0f, true);
  EXPECT_TRUE(first.IsValid());
  EXPECT_NE(first.serial, second.serial);
  EXPECT_FALSE(device.IsPlaying(first));
  EXPECT_EQ(device.PlayCount("hit"), 2);
  EXPECT_EQ(device.PlayCount("merge"), 0);
  // A null clip gives an invalid voice and is not counted, so the total stays at the two plays
  // above.
  EXPECT_FALSE(device.Play(nullptr, 1.0f, 1.0f, false).IsValid());
  EXPECT_EQ(device.TotalPlays(), 2);
}

// The dummy driver gives a real mixer without a sound card (the test environment sets it).
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    _device = SdlAudioDevice::Open();
    ASSERT_NE(_device, nullptr);
  }
  // Released with the fixture after each test, which lets the next SetUp open a device again.
  std::unique_ptr<SdlAudioDevice> _device;
};

TEST_F(SdlAudio, PlaysStopsAndLoopsOnTheDummyDriver) {
  EXPECT_NE(_device->Name().find("dummy"), std::string::npos) << _device->Name();
  EXPECT_EQ(_device->OutputFrequency(), 44100);
  auto merge = ShippedClip("merge");
  AudioVoice voice = _device->Play(merge, 0.8f, 1.0f, false);
  ASSERT_TRUE(voice.IsValid());
  EXPECT_TRUE(_device->IsPlaying(voice));
  _device->Stop(voice);
  EXPECT_FALSE(_device->IsPlaying(voice));

  // At pitch 1.5 the 0.035 s click would be over in about 0.023 s; looping keeps it going until
  // StopAll.
  AudioVoice looping = _device->Play(ShippedClip("click"), 1.0f, 1.5f, true);
  ASSERT_TRUE(looping.IsValid());
  EXPECT_TRUE(_device->IsPlaying(looping));
  _device->StopAll();
  EXPECT_FALSE(_device->IsPlaying(looping));
}

TEST_F(SdlAudio, AVoiceEndedAndReusedByAnotherSoundIsNotThatSound) {
  auto hit = ShippedClip("hit");
  AudioVoice first = _device->Play(hit, 1.0f, 1.0f, true);
  _device->Stop(first);
  AudioVoice second = _device->Play(hit, 1.0f, 1.0f, true);
  ASSERT_EQ(first.channel, second.channel);  // the freed channel is the first one free again
  // Both voices name the same channel, so the channel number alone cannot answer for the first
  // one.
  EXPECT_FALSE(_device->IsPlaying(first));
  _device->Stop(first);  // a stale handle must not stop the new sound
  EXPECT_TRUE(_device->IsPlaying(second));
}

TEST_F(SdlAudio, MoreSoundsThanChannelsGrowTheMixer) {
  auto hit = ShippedClip("hit");
  const int before = _device->ChannelCount();
  std::vector<AudioVoice> voices;
  // Looping keeps the earlier voices busy, so the last four plays find no free channel and the
  // mixer has to grow instead of cutting a sound off.
  for (int i = 0; i < before + 4; ++i) voices.push_back(_device->Play(hit, 0.1f, 1.0f, true));
  for (const AudioVoice& v : voices) EXPECT_TRUE(_device->IsPlaying(v));
  EXPECT_GT(_device->ChannelCount(), before);
}

TEST_F(SdlAudio, OnlyOneOutputOpensAtATime) {
  LogCapture log;
  // The fixture's device is still open at this point, so a second one is refused with a warning
  // and null.
  EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already open"));
}

TEST(AudioSystem, IsSilentUntilOpenedAndOpensTheMixerOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  EXPECT_TRUE(AudioSystem::Device().IsSilent());
  AudioDevice& opened = AudioSystem::Open(OpenSdlAudio);
  EXPECT_FALSE(opened.IsSilent());
  AudioSystem::Close();
  EXPECT_TRUE(AudioSystem::Device().IsSilent());
}
