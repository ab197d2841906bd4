#include "tools/helpers/GameObjectExtensions.h"

namespace Korvane::Tools::GameObjectExtensions {

Platform::Component* KVGetComponentNoAlloc(const Platform::SceneObject& sceneObject,
                                           Platform::TypeId componentType) {
  for (std::size_t i = 0; i < sceneObject.GetComponentCount(); ++i) {
    Platform::Component& component = sceneObject.GetComponentAt(i);
    if (!component.IsDestroyed() && component.GetTypeId() == componentType) return &component;
  }
  return nullptr;
}

}  // namespace Korvane::Tools::GameObjectExtensions
