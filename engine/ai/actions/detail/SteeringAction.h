#pragma once
// What the three steering actions share: the walkers they steer and SetVelocity, which writes a
// wish of length 1 (or zero) into the chosen walker's movement input. The walker scales it by its
// own WalkSpeed in the character's next frame.

#include <cstdint>
#include <span>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIAction.h"

namespace Platform {
struct EnumEntry;
}

namespace Korvane::Engine {

class CharacterAirMovement;
class CharacterMovement;

namespace detail {

class SteeringAction : public Tools::AIAction {
 public:
  enum class MovementMode : std::int32_t { Ground = 0, Air = 1 };

  /// Closer than this to its goal the action stops steering.
  float MinimumDistance = 1.0f;
  /// Not read: the walker's WalkSpeed sets the speed.
  float FollowSpeed = 10.0f;
  /// Which walker receives the input.
  MovementMode _movementType = MovementMode::Air;

  void PerformAction() override { Move(); }
  /// Finds the character on this object or its nearest ancestor, and its two walkers.
  void Initialization() override;
  virtual void Move() = 0;
  /// Air: the walker's input = v. Ground: the ground walker's input = (v.x, v.z), so a wish towards
  /// a goal on the ground plane walks there in world x and z.
  void SetVelocity(Platform::Vector3 argVelocity);

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  /// SetVelocity towards `goal` when farther than MinimumDistance, else the zero wish.
  void SteerTowards(Platform::Vector3 goal);
  /// Steers towards the brain's DestinationPosition; a destination of exactly (0, 0, 0) is none.
  void SteerTowardsDestination();
  /// The entering step of the destination steerers: finds the walkers if needed, logs the goal.
  void EnterTowardsDestination();
  /// The exit step of the destination steerers: clears the brain's Target, then sets the zero wish
  /// with the body's velocity logged around it.
  void ExitTowardsDestination();

  Platform::Ref<CharacterMovement> _characterMovement;
  Platform::Ref<CharacterAirMovement> _characterAirMovement;
};

std::span<const Platform::EnumEntry> EnumEntries(SteeringAction::MovementMode);

}  // namespace detail
}  // namespace Korvane::Engine
