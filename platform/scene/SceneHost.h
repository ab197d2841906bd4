#pragma once
// SceneHost: what reading data files needs from the running world, and nothing more: objects
// outside every scene to build trees in, taking a finished set of trees in as a new scene, and a
// place for the data folder's own state (its component registry and asset library,
// platform/data/DataFiles.h) that lives as long as the world. The engine is the one host; the scene
// loader and the asset readers see only this.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/TypeId.h"

namespace Platform {

class Scene;
class SceneObject;

/// State a folder above the scene keeps with one host, found again by its type.
class HostExtension {
 public:
  virtual ~HostExtension() = default;
};

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  /// New object outside every scene that never runs hooks (a template's or a loading file's tree).
  virtual std::unique_ptr<SceneObject> CreateTemplateObject(std::string name) = 0;
  /// Takes trees built from CreateTemplateObject (parents before children) into a new active scene,
  /// every other scene but the persistent one unloaded first when replaceOthers; then OnCreate and
  /// OnEnable run object by object, after the whole set is in.
  virtual Scene& AdoptScene(std::string name, std::string path,
                            std::vector<std::unique_ptr<SceneObject>> objects, bool replaceOthers) = 0;
  /// The extension kept under this type, or nullptr.
  virtual HostExtension* FindExtension(TypeId type) = 0;
  /// Keeps the extension under its type until the host goes, after its scenes and subsystems.
  virtual HostExtension& AddExtension(TypeId type, std::unique_ptr<HostExtension> extension) = 0;
};

}  // namespace Platform
