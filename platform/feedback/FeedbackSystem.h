#pragma once
// The feedback system: the live items that feedback sets spawn, advanced by game time each frame.
// Items belong to the system, not to the set that played them, so they outlive the set's object.
//
// Renderers read FloatingTexts() and Particles() each frame (world positions, colours with their
// current alpha, sizes) and draw them; nothing here draws. Sounds play from the engine's audio
// subsystem's sound list when it names them, else on the audio device (AudioSystem::Device(); a bare
// clip name "hit" is sounds/hit.wav), unless a sound player hook is set (SetSoundPlayer); they are
// also announced on `soundPlayed`.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/feedback/FeedbackEffect.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Subsystem.h"

namespace Platform {

class Engine;

/// A text rising from where it was spawned while it fades out.
struct FloatingTextItem {
  std::string text;    // what is shown (the prefix and the formatted amount, when it has one)
  std::string prefix;  // the effect's own text, when the item shows an amount
  double amount = std::numeric_limits<double>::quiet_NaN();
  Vector3 position;   // world position now
  Color color;        // alpha already faded
  float size = 0.5f;  // height in world units
  float age = 0.0f;
  float lifetime = 1.0f;
  float riseSpeed = 1.0f;  // world units per second, upwards
  float startAlpha = 1.0f;
};

/// One particle of a burst.
struct ParticleItem {
  Vector3 position;
  Vector3 velocity;
  Color color;  // alpha already faded
  float size = 0.1f;
  float age = 0.0f;
  float lifetime = 1.0f;
  float gravity = 0.0f;  // downward acceleration, units per second squared
  float startAlpha = 1.0f;
};

/// How many floating texts and particles may live at once, so the picture stays visible and the
/// frame stays cheap however many balls hit. Zero (or less) in a field turns that limit off.
struct FeedbackLimits {
  /// Texts alive at once; a new text past it is not shown.
  int maxTexts = 40;
  /// A text with an amount, spawned this close (world units, across the screen) to one of the same
  /// prefix that is at most `mergeAge` seconds old, adds its amount to that one instead of a text of
  /// its own.
  float mergeDistance = 0.45f;
  float mergeAge = 0.25f;
  /// From this many texts alive, new texts live shorter, down to `crowdedLifetime` of their own
  /// lifetime when `maxTexts` are alive.
  int crowdedTexts = 16;
  float crowdedLifetime = 0.4f;
  /// Particles alive at once; a burst past it spawns only what still fits.
  int maxParticles = 1000;
  /// Scales every burst's particle count (graphics quality), at least one particle a burst.
  float particleScale = 1.0f;

  /// Every limit off: each effect spawns all it asks for.
  static FeedbackLimits None() { return {0, 0.0f, 0.0f, 0, 1.0f, 0, 1.0f}; }
};

/// A sound a feedback asked for.
struct FeedbackSound {
  std::string clip;
  float volume = 1.0f;
  Vector3 position;
};

class FeedbackSystem : public Subsystem, public Drawable {
 public:
  FeedbackSystem() : Drawable(DrawOrder::Effects) {
    // Room for a busy screen from the start, so texts and bursts piling up in play do not grow
    // the lists frame after frame.
    _texts.reserve(64);
    _particles.reserve(512);
  }

  /// The engine's feedback system, added to it when missing.
  static FeedbackSystem& Of(Engine& engine);

  /// Plays one effect now (or after its delay) at a world position; `owner` is the object a
  /// scale punch without a target acts on.
  void PlayEffect(const FeedbackEffect& effect, Vector3 position, SceneObject* owner);
  /// Advances every item by `seconds` of game time: delayed effects fire, items move and fade,
  /// expired items are removed, punches restore their target's scale when they end.
  void Update(float seconds);
  /// Removes every item, restoring punched scales.
  void Clear();

  /// Live items, read-only, valid until the next Update, PlayEffect or Clear.
  std::span<const FloatingTextItem> FloatingTexts() const { return _texts; }
  std::span<const ParticleItem> Particles() const { return _particles; }
  /// True while anything spawned is alive or still waiting for its delay.
  bool IsBusy() const;

  /// The limits on texts and particles (the defaults until changed).
  FeedbackLimits& Limits() { return _limits; }
  /// How a floating text writes its amount (default: the shortest text that reads back the same).
  void SetAmountFormatter(std::function<std::string(double)> formatter) {
    _formatAmount = std::move(formatter);
  }

  /// Replaces the sound list and the audio device as the place sounds go (an empty hook restores them).
  void SetSoundPlayer(std::function<void(const FeedbackSound&)> player) { _soundPlayer = std::move(player); }
  Delegate<const FeedbackSound&> soundPlayed;

  void OnAttach(Engine& engine) override { _engine = &engine; }
  void OnLateFrame() override;
  void OnDetach() override { Clear(); }
  /// Queues the floating texts (outlined) and the particles (soft discs) in the world.
  void QueueItems(DrawContext& context) override;

 private:
  struct Punch {
    Ref<SceneObject> target;
    Vector3 baseScale;
    Vector3 punch;
    float age = 0.0f;
    float lifetime = 1.0f;
    int vibrato = 1;
  };
  struct Pending {
    FeedbackEffect effect;
    Vector3 position;
    Ref<SceneObject> owner;
    float remaining = 0.0f;
  };
  void Fire(const FeedbackEffect& effect, Vector3 position, SceneObject* owner);
  void SpawnText(const FeedbackEffect& effect, Vector3 at);
  void SpawnBurst(const FeedbackEffect& effect, Vector3 at);
  std::string FormatAmount(double amount) const;

  FeedbackLimits _limits;
  std::function<std::string(double)> _formatAmount;

  Engine* _engine = nullptr;
  std::vector<FloatingTextItem> _texts;
  std::vector<ParticleItem> _particles;
  std::vector<Punch> _punches;
  std::vector<Pending> _pending;
  std::function<void(const FeedbackSound&)> _soundPlayer;
  FeedbackSound _sound;     // the sound being handed on (kept: see Fire)
  int _soundsPlaying = 0;   // sounds being handed on now
  std::string _devicePath;  // the last clip's path on the audio device (kept for its storage)
};

}  // namespace Platform
