#pragma once
// AIActionShoot: pulls the character's trigger on every action pass while its state is current and
// releases it (ForceStop) when the state is left.

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "tools/ai/AIAction.h"

namespace Korvane::Engine {

class Character;
class CharacterHandleWeapon;

class AIActionShoot : public Tools::AIAction {
 public:
  /// Used by TestFaceTarget.
  bool FaceTarget = true;
  /// Used by TestAimAtTarget (which has no effect).
  bool AimAtTarget = false;
  /// Not read.
  Platform::Vector3 TargetOffset;
  /// Not read.
  Platform::Ref<Platform::SceneObject> Muzzle;

  void PerformAction() override { Shoot(); }
  /// Finds the character on this object or its nearest ancestor, and its weapon-handling ability.
  void Initialization() override;
  void OnEnterState() override;
  void OnExitState() override;
  /// Turns this object towards (target x, own y, target z), when FaceTarget.
  virtual void TestFaceTarget();
  virtual void TestAimAtTarget() {}
  /// ShootStart on the weapon-handling ability; counts the request.
  virtual void Shoot();

  /// Shots requested in the current state.
  std::int32_t GetNumberOfShoots() const { return _numberOfShoots; }
  bool IsShooting() const { return _shooting; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  Platform::Ref<Character> _character;
  Platform::Ref<CharacterHandleWeapon> _characterHandleWeapon;
  std::int32_t _numberOfShoots = 0;
  bool _shooting = false;
};

}  // namespace Korvane::Engine
