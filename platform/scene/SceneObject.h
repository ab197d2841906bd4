#pragma once
// SceneObject: a named thing in a scene with a transform and an ordered list of components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeId.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Scene;
class Engine;

namespace detail {
// True when c is a T. Exact type first; base-class answers are cached per (T, concrete type).
template <class T>
bool IsA(const Component* c) {
  if (c->GetTypeId() == TypeIdOf<T>()) return true;
  if constexpr (std::is_final_v<T>) {
    return false;
  } else {
    static std::vector<std::pair<TypeId, bool>> cache;
    for (const auto& [id, yes] : cache) {
      if (id == c->GetTypeId()) return yes;
    }
    bool yes = dynamic_cast<const T*>(c) != nullptr;
    if (c->GetTypeId() != nullptr) cache.emplace_back(c->GetTypeId(), yes);
    return yes;
  }
}
template <class T>
T* CastTo(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

class SceneObject : public Object {
 public:
  /// Default name of objects created without one.
  static constexpr const char* DefaultName = "New Scene Object";

  ~SceneObject() override;

  const std::string& GetName() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  /// Layer 0..31 (physics and cameras filter by it).
  int GetLayer() const { return _layer; }
  /// Sets the layer; values outside 0..31 are refused with an error logged.
  void SetLayer(int layer);
  const std::string& GetTag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  /// The object's own active flag.
  bool IsActiveSelf() const { return _activeSelf; }
  /// Active itself, all its parents active, and not destroyed: only then do its components run.
  bool IsActiveInHierarchy() const { return _activeInHierarchy; }
  /// Activates or deactivates; OnEnable/OnDisable of the affected components run at once.
  void SetActive(bool active);
  /// True once Destroy was called on it or a parent (it lives until the end of the frame).
  bool IsDestroyed() const { return _destroyRequested; }
  /// True for the object tree held by a template: it never runs hooks and is only cloned.
  bool IsTemplate() const { return _template; }

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  /// The scene that holds it; nullptr for a template's objects.
  Scene* GetScene() const { return _scene; }
  Engine& GetEngine() const { return *_engine; }

  /// Adds a component of type T; runs its OnCreate at once, then OnEnable when the object is active.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Component");
    ComponentTypes::Record<T>();
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Add(std::move(c), TypeIdOf<T>(), detail::HookMaskOf<T>);
    return ref;
  }
  /// Adds an already built component whose exact type is typeId (for factories), as AddComponent<T>.
  /// Its frame phases are those recorded for typeId when it is exactly of that type, else all.
  Component& AddComponent(std::unique_ptr<Component> component, TypeId typeId);
  /// For loaders: adds without running any hook; the scene taking the object in brings it to life.
  Component& AttachComponent(std::unique_ptr<Component> component, TypeId typeId);

  /// First component that is a T (in component order), or nullptr. Destroyed ones are skipped.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (!c->_destroyRequested && detail::IsA<T>(c.get())) return detail::CastTo<T>(c.get());
    }
    return nullptr;
  }
  /// Clears out and fills it with every component that is a T; allocates only when out must grow.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : _components) {
      if (!c->_destroyRequested && detail::IsA<T>(c.get())) out.push_back(detail::CastTo<T>(c.get()));
    }
  }
  /// First T on this object or its parents, nearest first; inactive objects only when asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &_transform; t != nullptr; t = t->GetParent()) {
      const SceneObject& o = t->GetSceneObject();
      if (!includeInactive && !o.IsActiveInHierarchy() && !o._template) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  /// First T on this object or its descendants, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && !_template) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : _transform.GetChildren()) {
      if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  /// Clears out and fills it with every T on this object and its descendants, depth first.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    AppendComponentsInChildren(out, includeInactive);
  }

  std::size_t GetComponentCount() const { return _components.size(); }
  Component& GetComponentAt(std::size_t index) const { return *_components[index]; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class Scene;
  SceneObject(Engine& engine, std::string name);

  // Adds with the given per-frame hooks (detail::HookBits); Attach runs no hook, Add does.
  Component& Add(std::unique_ptr<Component> component, TypeId typeId, std::uint8_t hooks);
  Component& Attach(std::unique_ptr<Component> component, TypeId typeId, std::uint8_t hooks);

  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !_template) return;
    for (const auto& c : _components) {
      if (!c->_destroyRequested && detail::IsA<T>(c.get())) out.push_back(detail::CastTo<T>(c.get()));
    }
    for (const Transform* child : _transform.GetChildren()) {
      child->GetSceneObject().AppendComponentsInChildren(out, includeInactive);
    }
  }

  bool ComputeActiveInHierarchy() const;
  // Ask for the memory a walk over a child reads next: its flags and links, then its components.
  static void FetchHead(const Transform* transform);
  static void FetchComponents(const Transform* transform);
  // Recomputes the active state here and below, running OnEnable/OnDisable where it changes.
  void UpdateActiveState();
  void OnParentChanged();

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyRequested = false;
  bool _template = false;
  bool _dead = false;  // destroyed this frame; removed from its scene right after
  Transform _transform;
  Scene* _scene = nullptr;
  std::size_t _sceneIndex = 0;  // its place in its scene's object list
  Engine* _engine;
  std::vector<std::unique_ptr<Component>> _components;
};

// Look-up templates of Component (declared in Component.h).
template <class T>
T* Component::GetComponent() const {
  return _sceneObject->GetComponent<T>();
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
  _sceneObject->GetComponents<T>(out);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _sceneObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _sceneObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  _sceneObject->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Platform
