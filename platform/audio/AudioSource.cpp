/*
 * Starts, scales and stops sounds on the current device while keeping its own end time for each.
 * Play manages the single main sound and PlayOneShot adds to a list; IsPlaying compares their end
 * times with unscaled time and never asks the device. Source and bus volume are multiplied when a
 * sound starts, and ApplyBusVolume repeats that when either changes.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Time.h"

namespace Platform {

namespace {
float ClampVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float ClampPitch(float p) {
  return std::isfinite(p) ? std::clamp(p, AudioSource::kMinPitch, AudioSource::kMaxPitch) : 1.0f;
}
}  // namespace

const std::shared_ptr<AudioClip>& AudioSource::GetClip() const {
  // Loads only when the clip in hand does not match the path, which is how a new path from
  // SetClipPath or a data file takes effect. A clip without a path matches an empty one and is
  // kept. After a failed load the clip stays null, so the next call tries again.
  if (_clip == nullptr ? !_clipPath.empty() : _clip->GetPath() != _clipPath) {
    _clip = _clipPath.empty() ? nullptr : AudioClip::Load(_clipPath);
  }
  return _clip;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  _clipPath = clip ? clip->GetPath() : std::string();
  _clip = std::move(clip);
}

void AudioSource::SetClipPath(std::string path) {
  _clipPath = std::move(path);
}

float AudioSource::GetVolume() const {
  return ClampVolume(_volume);
}

void AudioSource::SetVolume(float volume) {
  _volume = ClampVolume(volume);
  ApplyBusVolume();
}

void AudioSource::SetBus(AudioBus bus) {
  _bus = bus;
  ApplyBusVolume();
}

void AudioSource::ApplyBusVolume() {
  AudioDevice& device = AudioSystem::Device();
  const float gain = AudioMixer::Volume(_bus);
  if (_playing) device.SetVolume(_main.voice, GetVolume() * gain);
  // A one-shot keeps the volume it started with, so SetVolume on the source does not alter it, but
  // the bus does: 0.8 on a bus at 0.5 sounds at 0.4.
  for (const Sounding& shot : _oneShots) device.SetVolume(shot.voice, ClampVolume(shot.volume * gain));
}

float AudioSource::GetPitch() const {
  return ClampPitch(_pitch);
}

void AudioSource::SetPitch(float pitch) {
  _pitch = ClampPitch(pitch);
}

double AudioSource::EndTime(const AudioClip& clip, float pitch, bool loop) {
  if (loop) return std::numeric_limits<double>::infinity();
  // A 3 s clip at pitch 1.5 ends 2 s from now. The clamp keeps the divisor at kMinPitch or above.
  return Time::UnscaledTime() + static_cast<double>(clip.Length()) / ClampPitch(pitch);
}

void AudioSource::Play() {
  const std::shared_ptr<AudioClip>& clip = GetClip();
  if (clip == nullptr) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("[AudioSource] Cannot play on \"" + GetName() + "\": the source is not active and enabled");
    return;
  }
  AudioDevice& device = AudioSystem::Device();
  // The old voice must be stopped before its handle is overwritten, or nothing here could reach it
  // again. _playing stays true after a clip runs out, so the voice may already have ended, which
  // the device ignores.
  if (_playing) device.Stop(_main.voice);
  // Unlike a one-shot, the main clip starts even on a muted bus, so raising the bus later can make
  // it heard.
  _main.voice = device.Play(clip, GetVolume() * AudioMixer::Volume(_bus), GetPitch(), _loop);
  _main.endTime = EndTime(*clip, GetPitch(), _loop);
  // Set even when the device returned an empty voice, because playing is judged by time alone.
  _playing = true;
}

void AudioSource::Stop() {
  AudioDevice& device = AudioSystem::Device();
  if (_playing) device.Stop(_main.voice);
  _playing = false;
  for (const Sounding& shot : _oneShots) device.Stop(shot.voice);
  _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (clip == nullptr || !IsActiveAndEnabled()) return;
  DropEndedOneShots();
  const float volume = ClampVolume(GetVolume() * volumeScale);
  const float gain = AudioMixer::Volume(_bus);
  if (gain <= 0.0f) return;  // a muted bus starts nothing
  // The volume is stored without the bus gain, so a later bus change scales from the original
  // value instead of compounding.
  _oneShots.push_back({AudioSystem::Device().Play(clip, volume * gain, GetPitch(), false),
                       EndTime(*clip, GetPitch(), false), volume});
}

bool AudioSource::IsPlaying() const {
  const double now = Time::UnscaledTime();
  if (_playing && now < _main.endTime) return true;
  DropEndedOneShots();
  return !_oneShots.empty();
}

void AudioSource::DropEndedOneShots() const {
  const double now = Time::UnscaledTime();
  std::erase_if(_oneShots, [now](const Sounding& s) { return now >= s.endTime; });
}

void AudioSource::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  // Visitors get the raw members, so a value written here may be out of range; the getters clamp
  // volume and pitch on every read.
  visitor.Field("clip", _clipPath);
  visitor.Field("volume", _volume);
  visitor.Field("pitch", _pitch);
  visitor.Field("loop", _loop);
  visitor.Field("playOnStart", _playOnStart);
  visitor.Field("bus", _bus);
}

void AudioSource::OnStart() {
  if (_playOnStart) Play();
}

// A source that is switched off or goes with its object falls silent, as the player would expect.
void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  // Harmless after OnDisable has run: _playing is false and the list is empty by then.
  Stop();
}

}  // namespace Platform
