#pragma once
// Template: an object tree loaded from assets/templates/<name>.json, cloned with Engine::Instantiate.
// Its objects never run hooks and belong to no scene.

#include <memory>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class Template : public Asset {
 public:
  static constexpr std::string_view KindName = "Template";
  /// Takes the objects of the tree, root first (as built by the loader or in code).
  explicit Template(std::vector<std::unique_ptr<SceneObject>> objects) : _objects(std::move(objects)) {}
  /// The root object: read its components and transform; clone it with Engine::Instantiate.
  SceneObject& GetRoot() const { return *_objects.front(); }
  std::size_t GetObjectCount() const { return _objects.size(); }

 private:
  std::vector<std::unique_ptr<SceneObject>> _objects;
};

}  // namespace Platform
