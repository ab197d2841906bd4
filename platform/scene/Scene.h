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
  std::size_t GetObjectCount() const { return _objects.size() - _holes; }
  SceneObject& GetObjectAt(std::size_t index) const { return *Objects()[index]; }
  /// Clears out and fills it with the objects without a parent.
  void GetRootObjects(std::vector<SceneObject*>& out) const;
  /// First object of this name (active or not), or nullptr.
  SceneObject* FindObject(std::string_view name) const;

 private:
  friend class Engine;
  Scene(Engine& engine, std::string name, std::string path, bool persistent)
      : _engine(&engine), _name(std::move(name)), _path(std::move(path)), _persistent(persistent) {}

  // Objects join at the end. One leaving (freed or moved) leaves a hole (nullptr), closed once the
  // holes are half the list or when the list is read by index, so that destroying a few objects
  // among many costs no pass over all of them. The engine's own passes skip the holes.
  void Append(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Take(SceneObject& object);
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const {
    if (_holes != 0) CloseHoles();
    return _objects;
  }
  void CloseHoles() const;

  Engine* _engine;
  std::string _name;
  std::string _path;
  bool _persistent;
  bool _loaded = true;
  mutable std::vector<std::unique_ptr<SceneObject>> _objects;
  mutable std::size_t _holes = 0;
};

}  // namespace Platform
