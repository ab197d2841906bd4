#include "game/pixels/PixelBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/events/GamePointsEvent.h"
#include "engine/health/Health.h"
#include "game/detail/NumberText.h"
#include "game/pixels/LevelManager.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;

void PixelBlock::OnStart() {
  if (!BlockHealth) {
    Platform::Log::Error("[PixelBlock] '" + GetName() + "' has no BlockHealth; it cannot be hit");
    return;
  }
  // The feedback runs before the points on every hit.
  BlockHealth->OnHit.Add(this, &PixelBlock::HitFeedbackHandle);
  BlockHealth->OnHit.Add(this, &PixelBlock::TriggerAddPoints);
  BlockHealth->OnDeath.Add(this, &PixelBlock::OnDeath);
  // The health component's own start-up (which resets to InitialHealth) has run before this one:
  // it comes first on the block, so it was enabled, and started, first.
  LevelManager* level = LevelManager::Instance();
  _level = level;
  const std::int32_t health = level->GetCurrentPixelHealth();
  BlockHealth->MaximumHealth = health;
  BlockHealth->CurrentHealth = StartHealth > 0 ? std::min(StartHealth, health) : health;
  ReportChange();
}

void PixelBlock::OnEnable() {
  // Back in play (the health has reset itself): after the first start only.
  ReportChange();
}

void PixelBlock::OnDisable() {
  ReportChange();
  if (!BlockHealth) return;
  BlockHealth->OnHit.Remove(this, &PixelBlock::HitFeedbackHandle);
  BlockHealth->OnHit.Remove(this, &PixelBlock::TriggerAddPoints);
  BlockHealth->OnDeath.Remove(this, &PixelBlock::OnDeath);
}

void PixelBlock::HitFeedbackHandle(float damage, float invincibilityDuration) {
  Platform::Log::Information("Hit");
  if (!HitFeedback) return;
  if (Platform::FeedbackEffect* text = HitFeedback->FindEffect(Platform::FeedbackType::FloatingText)) {
    // The amount rides beside its "$", so hits at one spot in one moment add up into one text
    // (the feedback system writes it as the game's amounts read: "$2", "$1.2K").
    text->text = "$";
    text->amount = damage;
  }
  HitFeedback->Play();
}

void PixelBlock::TriggerAddPoints(float damage, float invincibilityDuration) {
  // Truncated toward zero; the damage reported never exceeds the block's hit points, which fit.
  float points = std::trunc(damage);
  if (!(points >= static_cast<float>(std::numeric_limits<std::int32_t>::min()))) points = 0.0f;
  points = std::min(points, 2147483520.0f);  // the largest float below 2^31
  GamePointsEvent::Trigger(PointsMethods::Add, static_cast<std::int32_t>(points));
  ReportChange();
  LevelManager::Instance()->ProgressChanged();
}

void PixelBlock::ReportChange() const {
  if (LevelManager* level = _level.Get()) level->BlockChanged(*this);
}

void PixelBlock::OnDeath() {
  Platform::Log::Information("Death");
  if (DeathFeedback) {
    Platform::SceneObject& effect = DeathFeedback->GetSceneObject();
    if (&effect == &GetSceneObject()) {
      // Detaching the block's own object would not save it, and destroying it would take the
      // block away with it: a death feedback belongs on a child object.
      Platform::Log::Warning("[PixelBlock] DeathFeedback sits on the block itself; played without detaching");
      DeathFeedback->Play();
    } else {
      DeathFeedback->Detach();
      DeathFeedback->Play();
      GetSceneObject().GetEngine().Destroy(effect, 1.0f);
    }
  }
  ReportChange();
  LevelManager::Instance()->PixelDestroyed();
}

void PixelBlock::SetColor(Platform::Color colour) {
  // The block's own copy of the material, so the template and the other blocks keep theirs.
  if (auto* renderer = GetComponentInChildren<Platform::MeshRenderer>(true)) {
    renderer->GetMaterial().SetColor(Platform::Material::BaseColor, colour);
  }
  if (DeathParticles) DeathParticles->SetParticleColor(colour);
}

void PixelBlock::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("HitFeedback", HitFeedback);
  visitor.Field("DeathFeedback", DeathFeedback);
  visitor.Field("DeathParticles", DeathParticles);
  visitor.Field("BlockHealth", BlockHealth);
}
