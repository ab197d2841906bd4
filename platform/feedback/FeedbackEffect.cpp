/*
 * Gives effect records and their kinds the names that data uses for them.
 */
#include "platform/feedback/FeedbackEffect.h"

#include <array>

namespace Platform {

// The argument only selects this overload; its value is ignored. The table is static, so the
// returned span outlives the call.
std::span<const EnumEntry> EnumEntries(FeedbackType) {
  static constexpr std::array<EnumEntry, 5> entries = {{
      {"FloatingText", static_cast<int>(FeedbackType::FloatingText)},
      {"ParticleBurst", static_cast<int>(FeedbackType::ParticleBurst)},
      {"Sound", static_cast<int>(FeedbackType::Sound)},
      {"ScalePunch", static_cast<int>(FeedbackType::ScalePunch)},
      {"Vibration", static_cast<int>(FeedbackType::Vibration)},
  }};
  return entries;
}

// amount is not described, so an effect filled through this visitor keeps NaN until code sets a
// number.
void FeedbackEffect::Describe(FieldVisitor& v) {
  v.Field("type", type);
  v.Field("label", label);
  v.Field("delay", delay);
  v.Field("offset", offset);
  v.Field("color", color);
  v.Field("lifetime", lifetime);
  v.Field("size", size);
  v.Field("speed", speed);
  v.Field("text", text);
  v.Field("count", count);
  v.Field("gravity", gravity);
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("target", target);
  v.Field("punch", punch);
  v.Field("vibrato", vibrato);
}

}  // namespace Platform
