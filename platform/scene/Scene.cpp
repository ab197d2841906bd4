#include "platform/scene/Scene.h"

#include "platform/scene/SceneObject.h"

namespace Platform {

Scene::~Scene() = default;

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& o : _objects) {
    if (o->GetTransform().GetParent() == nullptr) out.push_back(o.get());
  }
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& o : _objects) {
    if (o->GetName() == name) return o.get();
  }
  return nullptr;
}

}  // namespace Platform
