#pragma once
// Component look-ups that allocate nothing.

#include "platform/core/TypeId.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Tools::GameObjectExtensions {

/// The first component of exactly the type `componentType` (a Platform::TypeIdOf) on the object, or
/// nullptr. Walks the object's own list: nothing is allocated or kept between calls.
Platform::Component* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject,
                                           Platform::TypeId componentType);

/// The first component that is a T on the object (T or derived from it), or nullptr.
template <class T>
T* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject) {
  return sceneObject.GetComponent<T>();
}

}  // namespace Korvane::Tools::GameObjectExtensions
