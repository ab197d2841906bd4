#pragma once
// ArenaPickup: a health pack. When the player's character touches its trigger volume, the player
// heals by Amount (up to its maximum) and the pack leaves play; the referee places packs with each
// wave, on the platforms, so they are worth the jump.

#include <cstdint>

#include "platform/scene/Component.h"

namespace Platform {
class CollisionShape;
class FieldVisitor;
}  // namespace Platform

class ArenaPickup : public Platform::Component {
 public:
  /// Hit points given back.
  std::int32_t Amount = 25;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnTriggerEnter(Platform::CollisionShape& other) override;
  void OnTriggerStay(Platform::CollisionShape& other) override;

 private:
  void Touch(Platform::CollisionShape& other);
};
