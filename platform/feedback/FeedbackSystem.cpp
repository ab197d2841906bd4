#include "platform/feedback/FeedbackSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/StdCompat.h"
#include "platform/device/Vibration.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderQueue.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Platform {
namespace {

// Texts hold their colour for the first half of their life and fade out over the second.
float TextFade(float age, float lifetime) {
  if (lifetime <= 0.0f) return 0.0f;
  const float t = age / lifetime;
  return t < 0.5f ? 1.0f : Mathf::Clamp01(2.0f * (1.0f - t));
}

// Uniform on the unit sphere.
Vector3 RandomDirection() {
  const float z = Random::Range(-1.0f, 1.0f);
  const float angle = Random::Range(0.0f, 2.0f * Mathf::Pi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Offset of a punched scale at normalised time t: swings (2 * vibrato - 1) half waves, dying out
// linearly, so it is exactly zero at both ends.
float PunchWave(float t, int vibrato) {
  const int halfWaves = 2 * std::max(vibrato, 1) - 1;
  return std::sin(Mathf::Pi * t * static_cast<float>(halfWaves)) * (1.0f - t);
}

// A bare name ("hit") is the shipped sound sounds/hit.wav; anything with an extension is a path in
// the assets folder. The path is written into `path`, kept by the caller so plays reuse its storage.
void PlayOnAudioDevice(const FeedbackSound& sound, std::string& path) {
  const float volume = Mathf::Clamp01(sound.volume) * AudioMixer::Volume(AudioBus::Effects);
  if (volume <= 0.0f) return;  // sound effects are off
  if (sound.clip.find('.') == std::string::npos) {
    path.assign("sounds/").append(sound.clip).append(".wav");
  } else {
    path.assign(sound.clip);
  }
  // A clip that cannot be read is reported by Resources (once per name) and the effect goes on.
  if (std::shared_ptr<AudioClip> clip = AudioClip::Load(path))
    AudioSystem::Device().Play(clip, volume, 1.0f, false);
}

}  // namespace

FeedbackSystem& FeedbackSystem::Of(Engine& engine) {
  if (FeedbackSystem* system = engine.GetSubsystem<FeedbackSystem>()) return *system;
  return engine.AddSubsystem(std::make_unique<FeedbackSystem>());
}

void FeedbackSystem::PlayEffect(const FeedbackEffect& effect, Vector3 position, SceneObject* owner) {
  if (effect.delay > 0.0f) {
    _pending.push_back({effect, position, Ref<SceneObject>(owner), effect.delay});
    return;
  }
  Fire(effect, position, owner);
}

void FeedbackSystem::Fire(const FeedbackEffect& effect, Vector3 position, SceneObject* owner) {
  const Vector3 at = position + effect.offset;
  switch (effect.type) {
    case FeedbackType::FloatingText:
      SpawnText(effect, at);
      return;
    case FeedbackType::ParticleBurst:
      SpawnBurst(effect, at);
      return;
    case FeedbackType::Sound: {
      if (effect.clip.empty()) return;
      // The sound handed on is kept between plays, so copying the clip's name reuses its storage
      // (a death's sound allocates nothing); one played while another is handed on gets its own.
      FeedbackSound nested;
      FeedbackSound& sound = _soundsPlaying == 0 ? _sound : nested;
      sound.clip = effect.clip;
      sound.volume = effect.volume;
      sound.position = at;
      struct Playing {
        int& count;
        explicit Playing(int& c) : count(c) { ++count; }
        ~Playing() { --count; }
      } playing(_soundsPlaying);
      AudioSubsystem* audio = _engine != nullptr ? _engine->GetSubsystem<AudioSubsystem>() : nullptr;
      if (_soundPlayer) {
        _soundPlayer(sound);
      } else if (audio != nullptr && audio->GetSoundBank().Contains(sound.clip)) {
        audio->GetSoundBank().Play(sound.clip, sound.volume);  // the sound list's volume and spacing
      } else {
        PlayOnAudioDevice(sound, _devicePath);
      }
      soundPlayed.Invoke(sound);
      return;
    }
    case FeedbackType::ScalePunch: {
      SceneObject* target = effect.target.Get() != nullptr ? effect.target.Get() : owner;
      if (target == nullptr || effect.lifetime <= 0.0f) return;
      // A punch replayed while one runs restarts from the scale before the first, so repeated
      // punches never ratchet the object's size up.
      for (Punch& p : _punches) {
        if (p.target == target) {
          p.punch = effect.punch;
          p.age = 0.0f;
          p.lifetime = effect.lifetime;
          p.vibrato = effect.vibrato;
          return;
        }
      }
      _punches.push_back({Ref<SceneObject>(target), target->GetTransform().GetLocalScale(), effect.punch,
                          0.0f, effect.lifetime, effect.vibrato});
      return;
    }
    case FeedbackType::Vibration:
      if (effect.lifetime > 0.0f && effect.volume > 0.0f)
        Vibration::Vibrate(effect.lifetime, std::clamp(effect.volume, 0.0f, 1.0f));
      return;
  }
}

std::string FeedbackSystem::FormatAmount(double amount) const {
  if (_formatAmount) return _formatAmount(amount);
  char buffer[32];
  auto result = Platform::ToChars(buffer, buffer + sizeof(buffer), amount);
  return std::string(buffer, result.ptr);
}

void FeedbackSystem::SpawnText(const FeedbackEffect& effect, Vector3 at) {
  if (effect.lifetime <= 0.0f) return;
  const bool hasAmount = !std::isnan(effect.amount);
  if (hasAmount && _limits.mergeDistance > 0.0f) {
    // The newest texts are at the back: look there first, and stop at the first one too old.
    const float reach = _limits.mergeDistance * _limits.mergeDistance;
    for (auto it = _texts.rbegin(); it != _texts.rend(); ++it) {
      if (it->age > _limits.mergeAge) break;
      const float dx = it->position.x - at.x;
      const float dy = it->position.y - it->riseSpeed * it->age - at.y;
      if (std::isnan(it->amount) || dx * dx + dy * dy > reach || it->prefix != effect.text) continue;
      it->amount += effect.amount;
      it->text = it->prefix + FormatAmount(it->amount);
      return;
    }
  }
  const int alive = static_cast<int>(_texts.size());
  // A full screen shows no more: the texts there live out their (shortened) lives and stay
  // readable, where replacing them would make every text flash for a frame.
  if (_limits.maxTexts > 0 && alive >= _limits.maxTexts) return;
  float lifetime = effect.lifetime;
  if (_limits.crowdedTexts > 0 && _limits.maxTexts > _limits.crowdedTexts && alive > _limits.crowdedTexts) {
    const float crowding = Mathf::Clamp01(static_cast<float>(alive - _limits.crowdedTexts) /
                                          static_cast<float>(_limits.maxTexts - _limits.crowdedTexts));
    lifetime *= 1.0f - crowding * (1.0f - _limits.crowdedLifetime);
  }
  FloatingTextItem item;
  if (hasAmount) {
    item.prefix = effect.text;
    item.amount = effect.amount;
    item.text = effect.text + FormatAmount(effect.amount);
  } else {
    item.text = effect.text;
  }
  item.position = at;
  item.color = effect.color;
  item.size = effect.size;
  item.lifetime = lifetime;
  item.riseSpeed = effect.speed;
  item.startAlpha = effect.color.a;
  _texts.push_back(std::move(item));
}

void FeedbackSystem::SpawnBurst(const FeedbackEffect& effect, Vector3 at) {
  if (effect.lifetime <= 0.0f || effect.count <= 0) return;
  int count = effect.count;
  if (_limits.particleScale < 1.0f)
    count = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(count) * std::max(_limits.particleScale, 0.0f))));
  if (_limits.maxParticles > 0)
    count = std::min(count, _limits.maxParticles - static_cast<int>(_particles.size()));
  for (int i = 0; i < count; ++i) {
    ParticleItem p;
    p.position = at;
    p.velocity = RandomDirection() * effect.speed;
    p.color = effect.color;
    p.size = effect.size;
    p.lifetime = effect.lifetime;
    p.gravity = effect.gravity;
    p.startAlpha = effect.color.a;
    _particles.push_back(p);
  }
}

void FeedbackSystem::Update(float seconds) {
  const float dt = std::max(seconds, 0.0f);

  // Delayed effects fire once their delay has run out; firing may not add to the list we walk.
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    it->remaining -= dt;
    if (it->remaining <= 0.0f) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) Fire(p.effect, p.position, p.owner.Get());

  for (FloatingTextItem& t : _texts) {
    t.age += dt;
    t.position.y += t.riseSpeed * dt;
    t.color.a = t.startAlpha * TextFade(t.age, t.lifetime);
  }
  std::erase_if(_texts, [](const FloatingTextItem& t) { return t.age >= t.lifetime; });

  for (ParticleItem& p : _particles) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
    p.color.a = p.startAlpha * Mathf::Clamp01(1.0f - p.age / p.lifetime);
  }
  std::erase_if(_particles, [](const ParticleItem& p) { return p.age >= p.lifetime; });

  for (Punch& p : _punches) {
    SceneObject* target = p.target.Get();
    if (target == nullptr || target->IsDestroyed()) {
      p.age = p.lifetime;  // gone with its object
      p.target.Reset();
      continue;
    }
    p.age += dt;
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    target->GetTransform().SetLocalScale(p.baseScale + p.punch * PunchWave(t, p.vibrato));
  }
  std::erase_if(_punches, [](const Punch& p) { return p.age >= p.lifetime; });
}

void FeedbackSystem::Clear() {
  for (const Punch& p : _punches)
    if (SceneObject* target = p.target.Get()) target->GetTransform().SetLocalScale(p.baseScale);
  _texts.clear();
  _particles.clear();
  _punches.clear();
  _pending.clear();
}

bool FeedbackSystem::IsBusy() const {
  return !_texts.empty() || !_particles.empty() || !_punches.empty() || !_pending.empty();
}

void FeedbackSystem::OnLateFrame() {
  Update(Time::FrameTime());
}

void FeedbackSystem::QueueItems(DrawContext& context) {
  if (context.engine != _engine) return;
  TextStyle style;
  style.outline = 0.06f;
  for (const FloatingTextItem& text : _texts) {
    style.size = text.size;
    style.color = text.color;
    context.queue.AddWorldText(text.text, text.position, style);
  }
  for (const ParticleItem& p : _particles) {
    context.queue.AddWorldShape(p.position, {p.size, p.size}, p.color, p.size * 0.5f, p.size * 0.15f);
  }
}

}  // namespace Platform
