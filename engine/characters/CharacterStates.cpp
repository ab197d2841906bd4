/*
 * Pairs each movement and condition state with its name and number for scene files.
 */
#include "engine/characters/CharacterStates.h"

#include <array>

namespace Korvane::Engine {

// The unnamed parameter only selects the overload by its type; its value is ignored. The static
// table outlives the call, which keeps the returned span valid. Names and numbers must follow the
// enum, and the array size must follow the entries: too small does not compile, too large leaves
// default entries at the end.
std::span<const Platform::EnumEntry> EnumEntries(CharacterStates::MovementStates) {
  static constexpr std::array<Platform::EnumEntry, 27> entries{{
      {"Null", 0},           {"Idle", 1},         {"Walking", 2},         {"Falling", 3},
      {"Running", 4},        {"Crouching", 5},    {"Crawling", 6},        {"Dashing", 7},
      {"LookingUp", 8},      {"WallClinging", 9}, {"Jetpacking", 10},     {"Diving", 11},
      {"Gripping", 12},      {"Dangling", 13},    {"Jumping", 14},        {"Pushing", 15},
      {"DoubleJumping", 16}, {"WallJumping", 17}, {"LadderClimbing", 18}, {"SwimmingIdle", 19},
      {"Gliding", 20},       {"Flying", 21},      {"FollowingPath", 22},  {"LedgeHanging", 23},
      {"LedgeClimbing", 24}, {"Rolling", 25},     {"Attacking", 26},
  }};
  return entries;
}

std::span<const Platform::EnumEntry> EnumEntries(CharacterStates::ConditionStates) {
  static constexpr std::array<Platform::EnumEntry, 8> entries{{
      {"Normal", 0},
      {"ControlledMovement", 1},
      {"Frozen", 2},
      {"Paused", 3},
      {"Dead", 4},
      {"Stunned", 5},
      {"Won", 6},
      {"Lost", 7},
  }};
  return entries;
}

}  // namespace Korvane::Engine
