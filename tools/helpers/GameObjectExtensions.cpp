/*
 * Looks up a component by a run-time type, for callers that hold a TypeId instead of a static
 * type.
 */
#include "tools/helpers/GameObjectExtensions.h"

namespace Korvane::Tools::GameObjectExtensions {

Platform::Component* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject,
                                           Platform::TypeId componentType) {
  if (componentType == nullptr) return nullptr;
  for (std::size_t i = 0; i < sceneObject.GetComponentCount(); ++i) {
    Platform::Component& component = sceneObject.GetComponentAt(i);
    // A destroyed component can still be in the list, so it is passed over and the search goes on.
    if (component.IsDestroyed()) continue;
    if (component.GetTypeId() == componentType || Platform::IsOfType(component, componentType))
      return &component;
  }
  return nullptr;
}

}  // namespace Korvane::Tools::GameObjectExtensions
