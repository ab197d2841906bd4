#pragma once
// AudioSource: a component that plays clips on the current audio device. Whether it is playing is
// tracked here from the clip's length, the pitch and real (unscaled) time, so it reads the same with
// the null device, headless, as with a sound card: a clip of 2 s at pitch 2 plays for 1 s.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace Platform {

class AudioSource : public Component {
 public:
  /// Pitch is playback speed, kept within these (no reverse play).
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 8.0f;

  AudioSource() { AudioMixer::Register(*this); }
  ~AudioSource() override { AudioMixer::Unregister(*this); }
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// The clip Play starts, loaded from the "clip" field's path on first use.
  const std::shared_ptr<AudioClip>& GetClip() const;
  /// Sets the clip (and the "clip" field to its path); a clip already playing goes on.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// Sets the clip by its path in the assets folder, e.g. "sounds/hit.wav", as files name it.
  void SetClipPath(std::string path);
  const std::string& GetClipPath() const { return _clipPath; }
  /// 0..1.
  float GetVolume() const;
  /// Kept within 0..1; applies at once to the sound playing.
  void SetVolume(float volume);
  float GetPitch() const;
  /// Kept within kMinPitch..kMaxPitch; applies from the next Play.
  void SetPitch(float pitch);
  bool GetLoop() const { return _loop; }
  /// Applies from the next Play.
  void SetLoop(bool loop) { _loop = loop; }
  /// The mixer bus the source plays on (sound effects unless set); its volume scales the source's.
  AudioBus GetBus() const { return _bus; }
  /// Applies at once to what the source plays.
  void SetBus(AudioBus bus);
  /// Re-applies volume × bus volume to what is playing (the mixer calls it on a bus change).
  void ApplyBusVolume();
  bool GetPlayOnStart() const { return _playOnStart; }
  void SetPlayOnStart(bool play) { _playOnStart = play; }

  /// Starts the clip from the beginning (restarting it when playing). Nothing without a clip, or
  /// while the component is not active and enabled.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Plays another clip once at volume × volumeScale over whatever this source plays; one-shots
  /// overlap and are not restarted by Play.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  /// True while the clip (looping: until stopped) or a one-shot is still sounding.
  bool IsPlaying() const;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Sounding {
    AudioVoice voice;
    double endTime = 0.0;  // unscaled seconds; +infinity while looping
    float volume = 1.0f;   // before the bus's volume
  };
  // Forgets one-shots that have ended, so a source used for many hits holds only the live ones.
  void DropEndedOneShots() const;
  static double EndTime(const AudioClip& clip, float pitch, bool loop);

  // Files name the clip by path (the "clip" field); the loaded clip is kept beside it. A clip made in
  // code without a file has no path, so clones of its source start without a clip.
  std::string _clipPath;
  mutable std::shared_ptr<AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playOnStart = false;
  AudioBus _bus = AudioBus::Effects;

  bool _playing = false;
  Sounding _main;
  mutable std::vector<Sounding> _oneShots;
};

}  // namespace Platform
