#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = q.Normalized();
  Changed();
}

void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  Changed();
}

Vector3 Transform::GetPosition() const {
  Vector3 p = _localPosition;
  for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
    p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
  }
  return p;
}

Quaternion Transform::GetRotation() const {
  Quaternion q = _localRotation;
  for (const Transform* t = _parent; t != nullptr; t = t->_parent) q = t->_localRotation * q;
  return q;
}

Vector3 Transform::GetLossyScale() const {
  Vector3 s = _localScale;
  for (const Transform* t = _parent; t != nullptr; t = t->_parent) s = Vector3::Scale(t->_localScale, s);
  return s;
}

void Transform::SetPosition(Vector3 p) {
  if (_parent == nullptr) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(_parent->InverseTransformPoint(p));
}

void Transform::SetRotation(Quaternion q) {
  if (_parent == nullptr) {
    SetLocalRotation(q);
    return;
  }
  SetLocalRotation(_parent->GetRotation().Inverse() * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 d = worldTarget - GetPosition();
  if (d.SqrLength() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (_worldStale) {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _world = _parent != nullptr ? _parent->LocalToWorldMatrix() * local : local;
    _worldStale = false;
  }
  return _world;
}

void Transform::Changed() {
  ++_version;
  if (!_worldStale) MarkStale();
  if (_watchedInSubtree != 0) NotifyChanged();
}

void Transform::MarkStale() {
  _worldStale = true;
  for (TransformListener* l = _listeners; l != nullptr; l = l->_nextListener) l->OnWorldMatrixStale(*this);
  for (Transform* child : _children) {
    if (!child->_worldStale) child->MarkStale();
  }
}

void Transform::NotifyLayerChanged() {
  for (TransformListener* l = _listeners; l != nullptr; l = l->_nextListener) l->OnLayerChanged(*this);
}

void Transform::AddListener(TransformListener& listener) {
  listener._nextListener = _listeners;
  _listeners = &listener;
}

void Transform::RemoveListener(TransformListener& listener) {
  for (TransformListener** l = &_listeners; *l != nullptr; l = &(*l)->_nextListener) {
    if (*l == &listener) {
      *l = listener._nextListener;
      listener._nextListener = nullptr;
      return;
    }
  }
}

Transform& Transform::GetRoot() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : _children) {
    if (c->_owner->GetName() == name) return c;
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == _parent) return;
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Error("Transform.SetParent: '" + _owner->GetName() +
               "' cannot become a child of itself or its descendant");
    return;
  }
  if (parent != nullptr && parent->_owner->IsTemplate() != _owner->IsTemplate()) {
    Log::Error("Transform.SetParent: '" + _owner->GetName() + "' cannot join a template's hierarchy");
    return;
  }
  Vector3 worldPosition = GetPosition();
  Quaternion worldRotation = GetRotation();
  Vector3 worldScale = GetLossyScale();
  if (_parent != nullptr && _watchedInSubtree != 0)
    _parent->AddWatchedCount(-std::int64_t{_watchedInSubtree});
  if (_parent != nullptr) {
    // A child is listed once; searched from the end, as children leave last first in bulk
    // (a finished picture taken apart) and that stays cheap on a long list.
    auto& siblings = _parent->_children;
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  }
  _parent = parent;
  if (parent != nullptr) parent->_children.push_back(this);
  if (parent != nullptr && _watchedInSubtree != 0) parent->AddWatchedCount(_watchedInSubtree);
  if (keepWorld) {
    if (parent == nullptr) {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    } else {
      _localPosition = parent->InverseTransformPoint(worldPosition);
      _localRotation = (parent->GetRotation().Inverse() * worldRotation).Normalized();
      Vector3 ps = parent->GetLossyScale();
      _localScale = {ps.x != 0.0f ? worldScale.x / ps.x : 0.0f, ps.y != 0.0f ? worldScale.y / ps.y : 0.0f,
                     ps.z != 0.0f ? worldScale.z / ps.z : 0.0f};
    }
  }
  Changed();
  _owner->OnParentChanged();
}

void Transform::SetWatch(TransformWatch* watch) {
  if ((watch != nullptr) != (_watch != nullptr)) AddWatchedCount(watch != nullptr ? 1 : -1);
  _watch = watch;
}

void Transform::AddWatchedCount(std::int64_t delta) {
  for (Transform* t = this; t != nullptr; t = t->_parent) {
    t->_watchedInSubtree =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(t->_watchedInSubtree) + delta);
  }
}

void Transform::NotifyChanged() {
  if (_watch != nullptr) _watch->OnTransformChanged(*this);
  for (Transform* child : _children) {
    if (child->_watchedInSubtree != 0) child->NotifyChanged();
  }
}

}  // namespace Platform
