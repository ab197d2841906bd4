/*
 * Keeps a scene's objects in joining order, with null slots where objects left. Append and
 * CloseHoles record each slot in _sceneIndex, so Take needs no search. The look-ups step over
 * nulls and move nothing.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace Platform {

Scene::~Scene() = default;

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& o : _objects) {
    if (o != nullptr && o->GetTransform().GetParent() == nullptr) out.push_back(o.get());
  }
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& o : _objects) {
    if (o != nullptr && o->GetName() == name) return o.get();
  }
  return nullptr;
}

void Scene::Append(std::unique_ptr<SceneObject> object) {
  object->_scene = this;
  object->_sceneIndex = _objects.size();
  _objects.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Take(SceneObject& object) {
  std::size_t index = object._sceneIndex;
  // A mismatched slot gets one retry after renumbering; an object not held here gives nullptr.
  if (index >= _objects.size() || _objects[index].get() != &object) {
    CloseHoles();
    index = object._sceneIndex;
    if (index >= _objects.size() || _objects[index].get() != &object) return nullptr;
  }
  std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
  ++_holes;
  if (_holes == _objects.size()) {
    _objects.clear();
    _holes = 0;
  } else if (_holes * 2 > _objects.size()) {
    // Of 10 slots, the fifth hole stays (10 > 10 fails); the sixth packs the list.
    CloseHoles();
  }
  return owned;
}

void Scene::CloseHoles() const {
  if (_holes == 0) return;
  // From the first hole on: the objects before it keep their places and are not touched.
  std::size_t kept =
      static_cast<std::size_t>(std::find(_objects.begin(), _objects.end(), nullptr) - _objects.begin());
  // For A, null, B, null, C: kept starts at 1, B moves to 1, C to 2, size becomes 3.
  for (std::size_t i = kept; i < _objects.size(); ++i) {
    if (_objects[i] == nullptr) continue;
    _objects[i]->_sceneIndex = kept;
    if (i != kept) _objects[kept] = std::move(_objects[i]);
    ++kept;
  }
  _objects.resize(kept);
  _holes = 0;
}

}  // namespace Platform
