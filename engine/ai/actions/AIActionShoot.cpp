/*
 * Keeps the character's weapon firing while the state is current. Initialization finds the
 * weapon-handling ability, each action pass asks it to start shooting, and leaving the state
 * forces it to stop. The request count restarts on entry, not on exit, so it can still be read
 * after the state is left.
 */
#include "engine/ai/actions/AIActionShoot.h"

#include "engine/characters/Character.h"
#include "engine/weapons/CharacterHandleWeapon.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine {

void AIActionShoot::Initialization() {
  _character = Platform::Ref<Character>(GetSceneObject().GetComponentInParent<Character>());
  _characterHandleWeapon = Platform::Ref<CharacterHandleWeapon>(
      _character ? _character->FindAbility<CharacterHandleWeapon>() : nullptr);
}

// Counts the request even when there is no ability to pass it to.
void AIActionShoot::Shoot() {
  if (_characterHandleWeapon) _characterHandleWeapon->ShootStart();
  ++_numberOfShoots;
}

void AIActionShoot::OnEnterState() {
  AIAction::OnEnterState();
  _numberOfShoots = 0;
  _shooting = true;
}

void AIActionShoot::OnExitState() {
  AIAction::OnExitState();
  if (_characterHandleWeapon) _characterHandleWeapon->ForceStop();
  _shooting = false;
}

void AIActionShoot::TestFaceTarget() {
  Tools::AIBrain* brain = GetBrain();
  if (!FaceTarget || brain == nullptr || !brain->Target) return;
  Platform::Transform& self = GetSceneObject().GetTransform();
  const Platform::Vector3 target = brain->Target->GetTransform().GetPosition();
  // The target's height is replaced by this object's own, so the object turns without tilting:
  // from (0, 1, 0) with the target at (3, 5, 4), it looks at (3, 1, 4).
  self.LookAt({target.x, self.GetPosition().y, target.z});
}

void AIActionShoot::Describe(Platform::FieldVisitor& visitor) {
  AIAction::Describe(visitor);
  visitor.Field("FaceTarget", FaceTarget,
                {.description = "turn towards the target before shooting (when asked to)"});
  visitor.Field("AimAtTarget", AimAtTarget, {.description = "aim at the target (no effect)"});
  visitor.Field("TargetOffset", TargetOffset, {.description = "not read", .unit = "units"});
  visitor.Field("Muzzle", Muzzle, {.description = "not read"});
}

}  // namespace Korvane::Engine
