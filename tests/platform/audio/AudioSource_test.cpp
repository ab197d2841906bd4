/*
 * Checks how long an AudioSource counts as playing and what its settings do to that. The fixture
 * steps an engine by fixed 0.01 s frames and installs a null device that counts plays but reports
 * nothing as playing, so the answer has to come from the source's own timing. Tests start a
 * source, run frames until it falls silent and compare the count with the clip's length. The last
 * test repeats the measurement with the SDL device on the dummy driver.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/backends/SdlAudioDevice.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

using namespace Platform;

namespace {
// A headless engine at 100 frames a second (0.01 s a frame) with a counting null device.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : _engine(EngineSettings{0.01f, 1}) {
    auto device = std::make_unique<NullAudioDevice>();
    // Ownership moves to AudioSystem on the next line; this plain pointer is kept to read the
    // counts and is good only while that device stays installed.
    _device = device.get();
    AudioSystem::SetDevice(std::move(device));
    _merge = AudioClip::Load("sounds/merge.wav");  // 0.7 s
    _hit = AudioClip::Load("sounds/hit.wav");      // 0.09 s
  }
  // The destructor body runs before the members go, so the device is closed while the engine and
  // its sources still exist.
  ~AudioSourceTest() override { AudioSystem::Close(); }

  AudioSource& NewSource(std::shared_ptr<AudioClip> clip) {
    auto& source = _engine.CreateSceneObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }
  // Frames until the source stops playing, at most limit.
  int FramesUntilSilent(const AudioSource& source, int limit = 1000) {
    // The limit keeps a source that does not end, such as a looping one, from hanging the test.
    int frames = 0;
    while (source.IsPlaying() && frames < limit) {
      _engine.RunFrame();
      ++frames;
    }
    return frames;
  }

  Engine _engine;
  NullAudioDevice* _device = nullptr;
  std::shared_ptr<AudioClip> _merge, _hit;
};
}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByThePitchHeadless) {
  ASSERT_NE(_merge, nullptr);
  struct Case {
    float pitch;
    int frames;  // 0.7 s / pitch at 0.01 s a frame
  };
  for (Case c : {Case{1.0f, 70}, Case{2.0f, 35}, Case{0.5f, 140}}) {
    AudioSource& source = NewSource(_merge);
    source.SetPitch(c.pitch);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // At pitch 2 the clip takes 0.7 / 2 = 0.35 s, which is 35 frames; one frame either way absorbs
    // rounding in the summed frame times.
    EXPECT_NEAR(FramesUntilSilent(source), c.frames, 1) << "pitch " << c.pitch;
  }
  EXPECT_EQ(_device->PlayCount("merge"), 3);
}

TEST_F(AudioSourceTest, TimeIsRealTimeSoAPausedGameDoesNotHoldSoundsBack) {
  AudioSource& source = NewSource(_merge);
  Time::SetTimeScale(0.0f);
  source.Play();
  EXPECT_NEAR(FramesUntilSilent(source), 70, 1);
  // The time scale is set through a static call rather than on this engine, so it is put back
  // before the test ends.
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PlayRestartsAndLoopingPlaysUntilStopped) {
  AudioSource& source = NewSource(_merge);
  source.Play();
  // 50 frames are 0.5 s into the clip; without a restart only about 20 more would follow.
  _engine.RunFrames(50);
  source.Play();  // from the beginning again: another 0.7 s
  EXPECT_NEAR(FramesUntilSilent(source), 70, 1);

  source.SetLoop(true);
  source.Play();
  // 500 frames are 5 s, about seven lengths of the clip.
  _engine.RunFrames(500);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOtherAndStopWithTheSource) {
  AudioSource& source = NewSource(_merge);
  source.PlayOneShot(_hit);
  _engine.RunFrames(5);
  source.PlayOneShot(_hit);  // overlaps the first; the source plays until the second ends
  // The first shot would end about 4 frames from here, the second 9, so the later end decides.
  EXPECT_NEAR(FramesUntilSilent(source), 9, 1);
  EXPECT_EQ(_device->PlayCount("hit"), 2);

  source.Play();
  source.PlayOneShot(_hit);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchStayWithinTheirRanges) {
  AudioSource& source = NewSource(_merge);
  source.SetVolume(0.8f);
  source.SetVolume(source.GetVolume() + 0.5f);
  EXPECT_FLOAT_EQ(source.GetVolume(), 1.0f);
  // 1 - 3 gives -2, which is held at 0, just as 0.8 + 0.5 was held at 1 above.
  source.SetVolume(source.GetVolume() - 3.0f);
  EXPECT_FLOAT_EQ(source.GetVolume(), 0.0f);
  // Playing time is the clip length divided by the pitch, so a pitch of zero would have no end; it
  // is raised to the minimum.
  source.SetPitch(0.0f);
  EXPECT_FLOAT_EQ(source.GetPitch(), AudioSource::kMinPitch);
  source.SetPitch(100.0f);
  EXPECT_FLOAT_EQ(source.GetPitch(), AudioSource::kMaxPitch);
}

TEST_F(AudioSourceTest, ADisabledSourceIsSilentAndCannotPlay) {
  AudioSource& source = NewSource(_merge);
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  LogCapture log;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Speaker\""));
  // Still the one play from before the source was disabled: the refused Play did not reach the
  // device.
  EXPECT_EQ(_device->PlayCount("merge"), 1);
}

TEST_F(AudioSourceTest, PlayOnStartPlaysBeforeTheFirstFrameAndNoClipPlaysNothing) {
  AudioSource& starting = NewSource(_hit);
  starting.SetPlayOnStart(true);
  AudioSource& empty = NewSource(nullptr);
  empty.SetPlayOnStart(true);
  // One frame is enough to start the source, and the 0.09 s clip is still sounding after it.
  _engine.RunFrame();
  EXPECT_TRUE(starting.IsPlaying());
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_EQ(_device->TotalPlays(), 1);
}

TEST(AudioSourceOnSdl, TheDummyDriverPlaysWhatTheSourceStartsAndTimingIsTheSame) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(EngineSettings{0.01f, 1});
  engine.AddSubsystem(std::make_unique<AudioSubsystem>(OpenSdlAudio));
  ASSERT_FALSE(AudioSystem::Device().IsSilent()) << AudioSystem::Device().Name();
  auto& source = engine.CreateSceneObject("Speaker").AddComponent<AudioSource>();
  source.SetClip(AudioClip::Load("sounds/boost.wav"));  // 0.42 s
  source.SetPitch(1.5f);
  source.Play();
  int frames = 0;
  while (source.IsPlaying() && frames < 1000) {
    engine.RunFrame();
    ++frames;
  }
  // 0.42 s / 1.5 is 0.28 s, or 28 frames, by the same rule as on the null device.
  EXPECT_NEAR(frames, 28, 1);
}
