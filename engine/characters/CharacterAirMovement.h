#pragma once
// CharacterAirMovement: walks a character in the vertical plane without any ground test. Input x
// drives world x and input y drives world y at WalkSpeed per unit of input; the controller's z speed
// is kept. Switches between Idle and Walking; never rotates the character.

#include "engine/characters/detail/WalkingAbility.h"

namespace Korvane::Engine {

class CharacterAirMovement : public detail::WalkingAbility {
 public:
  void HandleMovement() override;
};

}  // namespace Korvane::Engine
