#pragma once
// Helpers the decisions share to read the brain's target.

#include "platform/scene/SceneObject.h"
#include "tools/ai/AIBrain.h"

namespace Korvane::Engine::detail {

/// Drops a target that is no longer active in the scene, then returns it (nullptr without one).
inline Platform::SceneObject* CheckedTarget(Tools::AIBrain* brain) {
  if (brain == nullptr) return nullptr;
  Platform::SceneObject* target = brain->Target.Get();
  if (target != nullptr && !target->IsActiveInHierarchy()) {
    brain->Target = {};
    return nullptr;
  }
  return target;
}

}  // namespace Korvane::Engine::detail
