#pragma once
// The movement and condition states a character can be in. Characters hold one state machine over
// each (Character::MovementState, Character::ConditionState); abilities, AI and weapons read them and
// block or act on them.

#include <cstdint>
#include <span>

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

class CharacterStates {
 public:
  /// What the character is doing. The kit itself enters only Null, Idle, Walking and Attacking; the
  /// rest are there for abilities.
  enum class MovementStates : std::int32_t {
    Null = 0,
    Idle = 1,
    Walking = 2,
    Falling = 3,
    Running = 4,
    Crouching = 5,
    Crawling = 6,
    Dashing = 7,
    LookingUp = 8,
    WallClinging = 9,
    Jetpacking = 10,
    Diving = 11,
    Gripping = 12,
    Dangling = 13,
    Jumping = 14,
    Pushing = 15,
    DoubleJumping = 16,
    WallJumping = 17,
    LadderClimbing = 18,
    SwimmingIdle = 19,
    Gliding = 20,
    Flying = 21,
    FollowingPath = 22,
    LedgeHanging = 23,
    LedgeClimbing = 24,
    Rolling = 25,
    Attacking = 26,
  };

  /// The character's condition. The kit enters Won and Lost (group results), Dead and Normal (Health).
  enum class ConditionStates : std::int32_t {
    Normal = 0,
    ControlledMovement = 1,
    Frozen = 2,
    Paused = 3,
    Dead = 4,
    Stunned = 5,
    Won = 6,
    Lost = 7,
  };
};

/// Names of the values, for scene files.
std::span<const Platform::EnumEntry> EnumEntries(CharacterStates::MovementStates);
std::span<const Platform::EnumEntry> EnumEntries(CharacterStates::ConditionStates);

}  // namespace Korvane::Engine
