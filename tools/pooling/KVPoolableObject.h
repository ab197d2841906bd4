#pragma once
// KVPoolableObject: the base of pooled objects. With a LifeTime above 0 it deactivates its scene
// object (which returns it to its pool) that many seconds of game time after it is enabled; being
// disabled cancels that, so a clone returned early does not vanish during its next use. Its spawner
// calls TriggerOnSpawnComplete after placing and activating it.
//
// A deactivated clone keeps nothing running from its last life: the engine stops the routines of
// every component of a deactivated object and cancels their delayed calls.
//
// Hooks: OnCreate registers the delayed call "Destroy"; OnEnable schedules it; OnDisable cancels every
// delayed call of this component. Derived classes call the base hooks.

#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"

namespace Korvane::Tools {

class KVPoolableObject : public Platform::Component {
 public:
  /// The spawn-complete callback list (no arguments).
  using Events = Platform::Delegate<>;

  /// Raised by TriggerOnSpawnComplete.
  Events OnSpawnComplete;

  // ---- Editor fields ------------------------------------------------------------------------
  /// Seconds of game time after enabling at which the object deactivates itself; 0 or less: never.
  float LifeTime = 0.0f;

  // ---- Operations ---------------------------------------------------------------------------
  /// Deactivates the scene object, returning it to its pool; destroys nothing.
  virtual void Destroy();
  /// Calls the OnSpawnComplete handlers, if any.
  virtual void TriggerOnSpawnComplete();

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Korvane::Tools
