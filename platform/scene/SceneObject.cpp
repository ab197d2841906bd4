#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/detail/EngineAccess.h"
#include "platform/scene/detail/Prefetch.h"

namespace Platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : _name(std::move(name)), _transform(*this), _engine(&engine) {}

SceneObject::~SceneObject() {
  _components.clear();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject.SetLayer: layer " + std::to_string(layer) + " of '" + _name +
               "' is outside 0..31");
    return;
  }
  if (layer == _layer) return;
  _layer = layer;
  if (_transform._watch != nullptr) _transform._watch->OnLayerChanged(*this);
  _transform.NotifyLayerChanged();
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  if (!_template) UpdateActiveState();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, TypeId typeId) {
  const std::uint8_t hooks = ComponentTypes::FindHooks(typeId, *component);
  return Add(std::move(component), typeId, hooks);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, TypeId typeId) {
  const std::uint8_t hooks = ComponentTypes::FindHooks(typeId, *component);
  return Attach(std::move(component), typeId, hooks);
}

Component& SceneObject::Add(std::unique_ptr<Component> component, TypeId typeId, std::uint8_t hooks) {
  Component& ref = Attach(std::move(component), typeId, hooks);
  if (!_template) detail::EngineAccess::ActivateNewComponent(*_engine, ref);
  return ref;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, TypeId typeId, std::uint8_t hooks) {
  component->_sceneObject = this;
  component->_typeId = typeId;
  component->_hooks = hooks;
  Component& ref = *component;
  _components.push_back(std::move(component));
  if (!_template) {
    detail::EngineAccess::AcquireRunSlot(*_engine, ref);
    detail::EngineAccess::NoteComponentAdded(*_engine, ref);
  }
  return ref;
}

void SceneObject::FetchHead(const Transform* transform) {
  if (transform == nullptr) return;
  // The flags sit just before the transform, its links at its start, the component list after it.
  detail::Prefetch(transform);
  detail::Prefetch(reinterpret_cast<const char*>(transform) - 16);
  detail::Prefetch(&transform->_owner->_components);
}

void SceneObject::FetchComponents(const Transform* transform) {
  if (transform == nullptr) return;
  for (const auto& c : transform->_owner->_components) detail::Prefetch(c.get());
}

bool SceneObject::ComputeActiveInHierarchy() const {
  if (_template || !_activeSelf || _destroyRequested) return false;
  const Transform* parent = _transform.GetParent();
  return parent == nullptr || parent->GetSceneObject()._activeInHierarchy;
}

void SceneObject::UpdateActiveState() {
  bool now = ComputeActiveInHierarchy();
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (!c._created) continue;
    // Routines stop with their object; a disabled component alone keeps its routines.
    if (!now && c._routineCount > 0) c.StopAllRoutines();
    c.UpdateLive();
    // A hook flipped the object back; that nested change has brought everything in line.
    if (_activeInHierarchy != now) return;
  }
  const auto& children = _transform.GetChildren();
  // The children's memory is fetched a few ahead: on a long list (thousands of copies) the walk
  // would otherwise wait on each one in turn.
  constexpr std::size_t Ahead = 4;
  for (std::size_t i = 0; i < children.size() && i < Ahead; ++i) FetchHead(children[i]);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (i + Ahead < children.size()) FetchHead(children[i + Ahead]);
    if (i + Ahead / 2 < children.size()) FetchComponents(children[i + Ahead / 2]);
    // A hook's destruction may have left a hole since the list was read.
    if (children[i] != nullptr) children[i]->GetSceneObject().UpdateActiveState();
  }
}

void SceneObject::OnParentChanged() {
  if (_template) return;
  const Transform* parent = _transform.GetParent();
  if (parent != nullptr && parent->GetSceneObject()._scene != _scene &&
      parent->GetSceneObject()._scene != nullptr) {
    detail::EngineAccess::MoveToScene(*_engine, *this, *parent->GetSceneObject()._scene);
  }
  // The frame order follows the scenes' object lists, not the hierarchy: re-parenting within a
  // scene (a block's death feedback leaving it) leaves it as it is.
  UpdateActiveState();
}

}  // namespace Platform
