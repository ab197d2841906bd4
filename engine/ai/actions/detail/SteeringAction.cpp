/*
 * Turns a goal position into a movement wish for one of two walkers. SteerTowardsDestination takes
 * the goal from the brain and passes it to SteerTowards, which reduces it to a direction or to
 * zero; SetVelocity then hands the wish to the walker that _movementType selects. The walkers come
 * from Initialization, and until they are found the wishes go nowhere.
 */
#include "engine/ai/actions/detail/SteeringAction.h"

#include <array>

#include "engine/characters/Character.h"
#include "engine/characters/CharacterAirMovement.h"
#include "engine/characters/CharacterMovement.h"
#include "platform/log/Log.h"
#include "platform/math/VectorText.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine::detail {

void SteeringAction::Initialization() {
  Character* character = GetSceneObject().GetComponentInParent<Character>();
  if (character == nullptr) return;
  // A character may lack either ability, so an empty reference is normal here and SetVelocity
  // tests the one it is about to use.
  _characterMovement = Platform::Ref<CharacterMovement>(character->FindAbility<CharacterMovement>());
  _characterAirMovement = Platform::Ref<CharacterAirMovement>(character->FindAbility<CharacterAirMovement>());
}

void SteeringAction::SetVelocity(Platform::Vector3 argVelocity) {
  // There is no fallback between the walkers: in Air mode without an air walker the wish is
  // dropped, even if a ground walker exists.
  if (_movementType == MovementMode::Air) {
    if (_characterAirMovement) _characterAirMovement->SetAiMovementInput3d(argVelocity);
  } else if (_characterMovement) {
    _characterMovement->SetAiMovementInput(argVelocity);
  }
}

void SteeringAction::SteerTowards(Platform::Vector3 goal) {
  const Platform::Vector3 d = goal - GetSceneObject().GetTransform().GetPosition();
  const float length = d.Length();
  // The wish has length 1 however far away the goal is: from (0, 0, 0) to (3, 0, 4) the length is
  // 5, more than the default MinimumDistance of 1, so the wish is (0.6, 0, 0.8). A goal at exactly
  // MinimumDistance gives zero. The second test prevents a division by zero when MinimumDistance
  // is 0 and the object stands on its goal.
  if (length > MinimumDistance && length > 0.00001f) {
    SetVelocity(d / length);
  } else {
    SetVelocity(Platform::Vector3::Zero());
  }
}

void SteeringAction::SteerTowardsDestination() {
  Tools::AIBrain* brain = GetBrain();
  if (brain == nullptr || brain->DestinationPosition == Platform::Vector3::Zero()) {
    // The zero wish is sent rather than skipped, so a walker still following an earlier wish stops
    // once the destination is gone.
    SetVelocity(Platform::Vector3::Zero());
    return;
  }
  // Built only when shown: this runs on every action pass.
  if (Platform::Log::IsShown(Platform::LogLevel::Information)) {
    Platform::Log::Information("> destination position " + Platform::ToString(brain->DestinationPosition));
  }
  SteerTowards(brain->DestinationPosition);
}

void SteeringAction::EnterTowardsDestination() {
  // Only the ground walker is tested, so a character that has just the air walker repeats the
  // lookup on each entry.
  if (!_characterMovement) Initialization();
  if (Tools::AIBrain* brain = GetBrain()) {
    Platform::Log::Information("> moveing towards " + Platform::ToString(brain->DestinationPosition));
  }
}

void SteeringAction::ExitTowardsDestination() {
  if (Tools::AIBrain* brain = GetBrain()) brain->Target = {};
  Platform::PhysicsBody* body = GetSceneObject().GetComponent<Platform::PhysicsBody>();
  if (body != nullptr) {
    Platform::Log::Information("> exiting move towards desitination before " +
                               Platform::ToString(body->GetVelocity()));
  }
  // This changes the walker's input, not the body. The walker acts on it in its next frame, so the
  // velocity logged afterwards can equal the one logged before.
  SetVelocity(Platform::Vector3::Zero());
  if (body != nullptr) {
    Platform::Log::Information("> exiting move towards desitination after " +
                               Platform::ToString(body->GetVelocity()));
  }
}

void SteeringAction::Describe(Platform::FieldVisitor& visitor) {
  AIAction::Describe(visitor);
  visitor.Field("MinimumDistance", MinimumDistance,
                {.description = "steering stops when the character is this close to its goal",
                 .unit = "units",
                 .min = 0});
  visitor.Field("FollowSpeed", FollowSpeed,
                {.description = "not read: the walking ability's WalkSpeed sets the speed",
                 .unit = "units per second"});
  visitor.Field("_movementType", _movementType,
                {.description = "which walking ability receives the steering: Ground (CharacterMovement) or "
                                "Air (CharacterAirMovement)"});
}

// The parameter only selects the overload; its value is not read. The numbers repeat the
// enumerators' values, so a new mode needs an entry here and a larger array.
std::span<const Platform::EnumEntry> EnumEntries(SteeringAction::MovementMode) {
  static constexpr std::array<Platform::EnumEntry, 2> entries{{{"Ground", 0}, {"Air", 1}}};
  return entries;
}

}  // namespace Korvane::Engine::detail
