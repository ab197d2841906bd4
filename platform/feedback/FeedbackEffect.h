#pragma once
// One effect of a feedback set, as configured in templates. A single record type serves every kind
// of effect so a set lists its effects in one ordered list; each kind reads only its own fields.
//
//   FloatingText  text, color, size, lifetime, speed (rise, units per second), offset, amount (a
//                 number shown after the text, formatted by the feedback system; texts with
//                 amounts merge into one sum where they meet, see FeedbackSystem)
//   ParticleBurst count, color, size, lifetime, speed (units per second), gravity, offset
//   Sound         clip (a sound name), volume
//   ScalePunch    target (the set's own object when empty), punch (added scale at the peak),
//                 lifetime (seconds), vibrato (oscillations)
//   Vibration     lifetime (seconds of the pulse), volume (strength 0..1): the device's rumble or
//                 haptics where it has them, nothing otherwise
// Every kind: label (to find it by name), delay (seconds of game time after Play).

#include <limits>
#include <span>
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

enum class FeedbackType { FloatingText, ParticleBurst, Sound, ScalePunch, Vibration };

std::span<const EnumEntry> EnumEntries(FeedbackType);

struct FeedbackEffect {
  FeedbackType type = FeedbackType::FloatingText;
  std::string label;
  float delay = 0.0f;
  Vector3 offset;
  Color color = Color::White();
  float lifetime = 1.0f;
  float size = 0.5f;
  float speed = 1.0f;
  std::string text;
  /// A floating text's number, shown after `text`; not a number (the default) shows `text` alone.
  double amount = std::numeric_limits<double>::quiet_NaN();
  int count = 10;
  float gravity = 0.0f;
  std::string clip;
  float volume = 1.0f;
  Ref<SceneObject> target;
  Vector3 punch{0.2f, 0.2f, 0.2f};
  int vibrato = 1;

  void Describe(FieldVisitor& v);
};

}  // namespace Platform
