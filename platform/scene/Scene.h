#pragma once
// Scene: an ordered set of scene objects, loaded and unloaded together.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;
class SceneObject;

class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return _name; }
  /// The file it was loaded from; empty for scenes built in code.
  const std::string& GetPath() const { return _path; }
  /// The scene of persistent objects, which survives scene loads.
  bool IsPersistent() const { return _persistent; }
  /// False once unloading began.
  bool IsLoaded() const { return _loaded; }

  /// Every object, children included, in creation order (the order hooks run in).
  std::size_t GetObjectCount() const { return _objects.size(); }
  SceneObject& GetObjectAt(std::size_t index) const { return *_objects[index]; }
  /// Clears out and fills it with the objects without a parent.
  void GetRootObjects(std::vector<SceneObject*>& out) const;
  /// First object of this name (active or not), or nullptr.
  SceneObject* FindObject(std::string_view name) const;

 private:
  friend class Engine;
  Scene(Engine& engine, std::string name, std::string path, bool persistent)
      : _engine(&engine), _name(std::move(name)), _path(std::move(path)), _persistent(persistent) {}

  Engine* _engine;
  std::string _name;
  std::string _path;
  bool _persistent;
  bool _loaded = true;
  std::vector<std::unique_ptr<SceneObject>> _objects;
};

}  // namespace Platform
