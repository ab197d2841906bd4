#pragma once
// PixelBlock: one block of a picture. It turns its Health's reports into the game's reactions: on
// every hit a floating "$" text with the damage and the points for it; on death a burst in the
// block's colour and one step of level progress. It tells the level manager whenever its hit points
// or its place in play change, so the picture's progress never has to be gathered block by block.

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace Platform {
class FeedbackSet;
}  // namespace Platform
namespace Korvane::Engine {
class Health;
}
class LevelManager;

class PixelBlock : public Platform::Component {
 public:
  /// Played on every hit; its floating text shows the points.
  Platform::Ref<Platform::FeedbackSet> HitFeedback;
  /// Played once on death, on a child object that is detached so it outlives the block.
  Platform::Ref<Platform::FeedbackSet> DeathFeedback;
  /// The set holding the death burst (usually DeathFeedback itself); its particle bursts take
  /// the block's colour.
  Platform::Ref<Platform::FeedbackSet> DeathParticles;
  Platform::Ref<Korvane::Engine::Health> BlockHealth;
  /// Where the block stands among its picture's blocks (their build order), set by the generator;
  /// -1 for a block built elsewhere. Picture progress is kept by this index.
  std::int32_t PixelIndex = -1;
  /// Hit points to start with when a picture resumes; 0 starts with the picture's full hit points.
  std::int32_t StartHealth = 0;

  /// Adds the points the hit earned: the damage absorbed, truncated.
  void TriggerAddPoints(float damage, float invincibilityDuration);
  /// The death effect and one step of level progress.
  void OnDeath();
  /// Colours the block's own material and its death burst.
  void SetColor(Platform::Color colour);

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// Subscribes to the health's hit and death delegates, then sets the picture's hit points.
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HitFeedbackHandle(float damage, float invincibilityDuration);
  // Tells the level manager met at start (none before it) that this block changed.
  void ReportChange() const;

  Platform::Ref<LevelManager> _level;
};
