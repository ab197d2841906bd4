/*
 * Times a pooled object's return: enabling schedules the delayed call, disabling cancels it, and
 * the call itself merely deactivates the scene object.
 */
#include "tools/pooling/KVPoolableObject.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Tools {

void KVPoolableObject::OnCreate() {
  // The string must match the one OnEnable passes to Invoke, and it must be registered before the
  // object is first enabled.
  RegisterInvoke("Destroy", &KVPoolableObject::Destroy);
}

void KVPoolableObject::OnEnable() {
  if (LifeTime > 0.0f) Invoke("Destroy", LifeTime);
}

// A clone returned early must not deactivate itself during its next use.
void KVPoolableObject::OnDisable() {
  CancelInvoke();
}

void KVPoolableObject::Destroy() {
  GetSceneObject().SetActive(false);
}

void KVPoolableObject::TriggerOnSpawnComplete() {
  if (!OnSpawnComplete.IsEmpty()) OnSpawnComplete.Invoke();
}

void KVPoolableObject::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("LifeTime", LifeTime,
                {.description = "when above 0, the object goes back to its pool this long after it leaves it",
                 .unit = "seconds",
                 .min = 0});
}

}  // namespace Korvane::Tools
