/*
 * Holds the part of a patrol that does not depend on how it moves: finding the character and its
 * walker, judging whether it may walk, turning back at walls and stopping on exit. Derived patrols
 * supply the wall ray and the reversal that CheckForWalls joins. FindCharacter has to run first:
 * while the references are empty, CanPatrol answers false and OnExitState has no walker to stop.
 */
#include "engine/ai/actions/detail/PatrolAction.h"

#include "engine/characters/Character.h"
#include "engine/characters/CharacterMovement.h"
#include "engine/controllers/Controller.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Engine::detail {

void PatrolAction::FindCharacter() {
  Platform::SceneObject& self = GetSceneObject();
  _controller = Platform::Ref<Controller>(self.GetComponentInParent<Controller>());
  _character = Platform::Ref<Character>(self.GetComponentInParent<Character>());
  // The walker is looked up through the character, so without a character this reference is empty
  // too.
  _characterMovement =
      Platform::Ref<CharacterMovement>(_character ? _character->FindAbility<CharacterMovement>() : nullptr);
}

bool PatrolAction::CanPatrol() const {
  // A character without a ConditionState cannot be judged and does not patrol. Conditions other
  // than Frozen and Dead let it walk.
  if (!_character || !_character->ConditionState) return false;
  const auto condition = _character->ConditionState->CurrentState();
  return condition != Character::ConditionStates::Frozen && condition != Character::ConditionStates::Dead;
}

void PatrolAction::CheckForWalls() {
  // The flag is tested first, so no ray is cast while ChangeDirectionOnWall is off.
  if (ChangeDirectionOnWall && DetectObstaclesRegularLayermask()) ChangeDirection();
}

void PatrolAction::OnExitState() {
  AIAction::OnExitState();
  if (!_characterMovement) return;
  // Starts from the present input so that z goes back unchanged: (1, 0, 0.5) becomes (0, 0, 0.5).
  Platform::Vector3 input = _characterMovement->MovementInput();
  input.x = 0.0f;
  input.y = 0.0f;
  _characterMovement->SetAiMovementInput3d(input);
}

void PatrolAction::Describe(Platform::FieldVisitor& visitor) {
  AIAction::Describe(visitor);
  visitor.Field("ChangeDirectionOnWall", ChangeDirectionOnWall,
                {.description = "turn back when the wall ray hits something"});
  visitor.Field("AvoidFalling", AvoidFalling,
                {.description = "turn back at the edge of a platform instead of walking off it"});
  visitor.Field("HoleDetectionOffset", HoleDetectionOffset,
                {.description = "where the hole probe starts, from the character", .unit = "units"});
  visitor.Field("HoleDetectionRaycastLength", HoleDetectionRaycastLength,
                {.description = "how far down the hole probe looks for ground", .unit = "units", .min = 0});
  visitor.Field("ObstaclesLayermask", ObstaclesLayermask,
                {.description = "layers that count as walls", .layerMask = true});
  visitor.Field("ObstaclesDetectionRaycastLength", ObstaclesDetectionRaycastLength,
                {.description = "length of the wall ray", .unit = "units", .min = 0});
  visitor.Field("ObstaclesDetectionRaycastOrigin", ObstaclesDetectionRaycastOrigin,
                {.description = "not read"});
  visitor.Field("ResetPositionOnDeath", ResetPositionOnDeath,
                {.description = "on revival, go back to where the patrol started"});
}

}  // namespace Korvane::Engine::detail
