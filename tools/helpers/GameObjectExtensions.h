#pragma once
// Component look-ups that allocate nothing.

#include "platform/core/TypeId.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Tools::GameObjectExtensions {

/// The first component (in component order) that is of the type `componentType` (a
/// Platform::TypeIdOf) or derived from it, on the object; nullptr when none or for a null type.
/// Walks the object's own list: nothing is allocated or kept between calls.
Platform::Component* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject,
                                           Platform::TypeId componentType);

/// The first component that is a T on the object (T or derived from it), or nullptr.
template <class T>
T* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject) {
  return sceneObject.GetComponent<T>();
}

}  // namespace Korvane::Tools::GameObjectExtensions
