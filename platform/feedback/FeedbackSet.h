#pragma once
// FeedbackSet: a component holding an ordered list of effects, configured in templates, played on
// demand at a world position.
//
//   "FeedbackSet": { "effects": [
//     { "type": "FloatingText", "label": "Amount", "text": "$", "color": [1, 0.85, 0.2, 1],
//       "lifetime": 0.8, "speed": 1.5, "size": 0.4, "offset": [0, 0.3, 0] },
//     { "type": "ParticleBurst", "count": 12, "lifetime": 0.5, "speed": 3 },
//     { "type": "Sound", "clip": "hit" },
//     { "type": "ScalePunch", "punch": [0.3, 0.3, 0.3], "lifetime": 0.25 } ] }
//
// What Play spawns lives in the engine's FeedbackSystem, so it keeps running after the set, its
// object or the object's owner are gone. To keep the set's own object past its owner (a death
// effect), Detach it from its parent and destroy it later: `set.Detach(); set.Play();
// engine.Destroy(set.GetSceneObject(), 1.0f);`.

#include <string>
#include <string_view>
#include <vector>

#include "platform/feedback/FeedbackEffect.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

class FeedbackSet : public Component {
 public:
  /// The effects, played in this order.
  std::vector<FeedbackEffect> effects;
  /// When false, Play does nothing.
  bool active = true;

  /// Plays every effect at the set's object's world position.
  void Play();
  /// Plays every effect at a world position.
  void Play(Vector3 position);
  /// Number of times Play has run (for tests and debugging).
  int PlayCount() const { return _playCount; }

  /// The first effect of a kind (nullptr when none); change its fields before Play.
  FeedbackEffect* FindEffect(FeedbackType type);
  /// The effect with this label, or nullptr.
  FeedbackEffect* FindEffect(std::string_view label);
  /// Sets the text of every floating-text effect.
  void SetText(std::string_view text);
  /// Sets the colour of every particle-burst effect.
  void SetParticleColor(Color color);
  /// Unparents the set's object, keeping its world position, so it survives its old parent.
  void Detach();

  void Describe(FieldVisitor& v) override;

 private:
  int _playCount = 0;
};

}  // namespace Platform
