#pragma once
// CharacterMovement: walks a character on the ground plane. Input x drives world x and input y
// drives world z at WalkSpeed per unit of input (not normalised: diagonals are faster); the
// controller's vertical speed is kept. On the ground it switches between Idle and Walking; in the
// air it changes nothing (apart from Null becoming Idle).

#include "engine/characters/detail/WalkingAbility.h"

namespace Korvane::Engine {

class CharacterMovement : public detail::WalkingAbility {
 public:
  /// Turn the character towards its velocity while walking.
  bool RotateTowardsVelocity = true;

  void HandleMovement() override;

  void Describe(Platform::FieldVisitor& visitor) override;
};

}  // namespace Korvane::Engine
