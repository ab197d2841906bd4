/*
 * Hands the listed effects in order to the engine's FeedbackSystem, which fires each at once or
 * holds it until its delay has passed. Edits made through the finders and setters change the set's
 * own list, so they apply to later plays.
 */
#include "platform/feedback/FeedbackSet.h"

#include "platform/feedback/FeedbackSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

void FeedbackSet::Play() {
  Play(GetTransform().GetPosition());
}

void FeedbackSet::Play(Vector3 position) {
  // An inactive set returns before the count, so PlayCount leaves such calls out.
  if (!active) return;
  ++_playCount;
  FeedbackSystem& system = FeedbackSystem::Of(GetSceneObject().GetEngine());
  // The set's object goes along as owner: a ScalePunch without a target scales it.
  for (const FeedbackEffect& effect : effects) system.PlayEffect(effect, position, &GetSceneObject());
}

FeedbackEffect* FeedbackSet::FindEffect(FeedbackType type) {
  for (FeedbackEffect& e : effects)
    if (e.type == type) return &e;
  return nullptr;
}

// Duplicate labels yield the first match. The pointer lasts only until the effects vector
// reallocates.
FeedbackEffect* FeedbackSet::FindEffect(std::string_view label) {
  for (FeedbackEffect& e : effects)
    if (e.label == label) return &e;
  return nullptr;
}

void FeedbackSet::SetText(std::string_view text) {
  for (FeedbackEffect& e : effects)
    if (e.type == FeedbackType::FloatingText) e.text = text;
}

void FeedbackSet::SetParticleColor(Color color) {
  for (FeedbackEffect& e : effects)
    if (e.type == FeedbackType::ParticleBurst) e.color = color;
}

void FeedbackSet::Detach() {
  GetTransform().SetParent(nullptr, true);
}

void FeedbackSet::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v.Field("effects", effects);
  v.Field("active", active);
}

}  // namespace Platform
