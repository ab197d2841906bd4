/*
 * Polls the keyboard each frame and clones the template into the engine that owns this object;
 * without a template the key does nothing.
 */
#include "game/balls/AddBall.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"

void AddBall::OnFrame() {
  if (!Platform::Input::GetKeyDown(Platform::Key::A) || !BallPrefab) return;
  const Platform::SceneObject& prefab = BallPrefab->GetRoot();
  // The clone keeps the template root's rotation.
  GetSceneObject().GetEngine().Instantiate(prefab, InstantiatePosition, prefab.GetTransform().GetRotation());
}

void AddBall::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("BallPrefab", BallPrefab);
  visitor.Field("InstantiatePosition", InstantiatePosition);
}
