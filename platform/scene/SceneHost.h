#pragma once
// SceneHost: what reading data files needs from the running world, and nothing more: objects
// outside every scene to build trees in, the asset library, and taking a finished set of trees in
// as a new scene. The engine is the one host; the scene loader and the asset readers see only this.

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AssetLibrary;
class Scene;
class SceneObject;

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  /// New object outside every scene that never runs hooks (a template's or a loading file's tree).
  virtual std::unique_ptr<SceneObject> CreateTemplateObject(std::string name) = 0;
  /// The templates, data assets and other assets data files refer to by name.
  virtual AssetLibrary& GetAssets() = 0;
  /// Takes trees built from CreateTemplateObject (parents before children) into a new active scene,
  /// every other scene but the persistent one unloaded first when replaceOthers; then OnCreate and
  /// OnEnable run object by object, after the whole set is in.
  virtual Scene& AdoptScene(std::string name, std::string path,
                            std::vector<std::unique_ptr<SceneObject>> objects, bool replaceOthers) = 0;
};

}  // namespace Platform
