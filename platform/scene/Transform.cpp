/*
 * Keeps a tree of local placements and derives world placement from it: world getters walk the
 * parent chain, while the matrix is cached and rebuilt on demand. Edits to local values or to the
 * parent end in Changed(), which raises the version, marks the cached matrices below stale and
 * tells watches. Listeners hear of a change only when a fresh matrix goes stale, whereas a watch
 * hears of each one. SetParent and LeaveParentForDestruction must keep the parent link, the
 * sibling indices and the watched counts up the chain in step, because the walks rely on them to
 * skip subtrees.
 */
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
  // Normalised so that repeated products, such as those of Rotate(), do not drift away from unit
  // length.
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
    // Scale, then rotate, then move, once per ancestor. A local x of 1 under an unrotated parent
    // with scale 2 at x 5 gives 2 * 1 + 5 = 7.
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
  // GetRotation() multiplies the parent's rotation on the left, so its inverse on the left cancels
  // it and leaves q as the world rotation.
  SetLocalRotation(_parent->GetRotation().Inverse() * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 d = worldTarget - GetPosition();
  // A target within about 1e-6 units gives no usable direction, so the rotation is left as it is.
  if (d.SqrLength() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (_worldStale) {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // The recursion refreshes stale ancestors first, so a fresh transform never sits below a stale
    // one. Clearing the flag also lets listeners be told of the next change.
    _world = _parent != nullptr ? _parent->LocalToWorldMatrix() * local : local;
    _worldStale = false;
  }
  return _world;
}

void Transform::Changed() {
  ++_version;
  if (!_worldStale) MarkStale();
  // Not tied to the stale flag: watches must hear of a second change even if nobody read the
  // matrix in between.
  if (_watchedInSubtree != 0) NotifyChanged();
}

void Transform::MarkStale() {
  _worldStale = true;
  for (TransformListener* l = _listeners; l != nullptr; l = l->_nextListener) l->OnWorldMatrixStale(*this);
  for (Transform* child : _children) {
    if (child != nullptr && !child->_worldStale) child->MarkStale();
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
    // Walking the links rather than the nodes lets the head be unlinked like any other entry; a
    // listener that is not in the list changes nothing.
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
  for (Transform* c : Children()) {
    if (c->_owner->GetName() == name) return c;
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == _parent) return;
  // IsChildOf() also counts the transform itself, so this one test rules out both self-parenting
  // and cycles, which would make the parent walks endless.
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Error("Transform.SetParent: '" + _owner->GetName() +
               "' cannot become a child of itself or its descendant");
    return;
  }
  if (parent != nullptr && parent->_owner->IsTemplate() != _owner->IsTemplate()) {
    Log::Error("Transform.SetParent: '" + _owner->GetName() + "' cannot join a template's hierarchy");
    return;
  }
  // Read before the links change, since afterwards the getters would walk the new parent chain.
  Vector3 worldPosition = GetPosition();
  Quaternion worldRotation = GetRotation();
  Vector3 worldScale = GetLossyScale();
  // The old ancestors give up this subtree's count while _parent still leads to them. Widening
  // before the negation keeps the unsigned count from wrapping.
  if (_parent != nullptr && _watchedInSubtree != 0)
    _parent->AddWatchedCount(-std::int64_t{_watchedInSubtree});
  if (_parent != nullptr) _parent->RemoveChild(*this);
  _parent = parent;
  if (parent != nullptr) parent->AppendChild(*this);
  if (parent != nullptr && _watchedInSubtree != 0) parent->AddWatchedCount(_watchedInSubtree);
  if (keepWorld) {
    if (parent == nullptr) {
      // Fields are written directly rather than through the setters, so the whole move raises one
      // Changed() below.
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    } else {
      _localPosition = parent->InverseTransformPoint(worldPosition);
      _localRotation = (parent->GetRotation().Inverse() * worldRotation).Normalized();
      Vector3 ps = parent->GetLossyScale();
      // Divides per axis: world scale 6 under a parent scale of 2 becomes 3 locally. An axis the
      // parent flattens to 0 gets 0 instead of a division by zero.
      _localScale = {ps.x != 0.0f ? worldScale.x / ps.x : 0.0f, ps.y != 0.0f ? worldScale.y / ps.y : 0.0f,
                     ps.z != 0.0f ? worldScale.z / ps.z : 0.0f};
    }
  }
  Changed();
  _owner->OnParentChanged();
}

void Transform::AppendChild(Transform& child) {
  child._siblingIndex = static_cast<std::uint32_t>(_children.size());
  _children.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
  // Holes go first, so that the sibling index read next matches the place in the list and the
  // renumbering loop meets no null entries.
  CloseChildHoles();
  const std::size_t index = child._siblingIndex;
  if (index >= _children.size() || _children[index] != &child) return;
  _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = index; i < _children.size(); ++i)
    _children[i]->_siblingIndex = static_cast<std::uint32_t>(i);
}

void Transform::CloseChildHoles() const {
  if (_childHoles == 0) return;
  // From the first hole on: the children before it keep their places and are not touched (a
  // long list taken apart from its end leaves its holes there).
  std::size_t kept =
      static_cast<std::size_t>(std::find(_children.begin(), _children.end(), nullptr) - _children.begin());
  // Children slide down in order: A, hole, B, hole, C starts with kept at 1, moves B to 1 and C to
  // 2, and is cut to 3 entries.
  for (std::size_t i = kept; i < _children.size(); ++i) {
    Transform* child = _children[i];
    if (child == nullptr) continue;
    child->_siblingIndex = static_cast<std::uint32_t>(kept);
    _children[kept++] = child;
  }
  _children.resize(kept);
  _childHoles = 0;
}

// Local values stay as they are, so they become the world values. With 4 siblings, the first two
// departures leave holes and the third closes them, as 3 * 2 > 4.
void Transform::LeaveParentForDestruction() {
  if (_parent == nullptr) return;
  if (_watchedInSubtree != 0) _parent->AddWatchedCount(-std::int64_t{_watchedInSubtree});
  std::vector<Transform*>& siblings = _parent->_children;
  if (_siblingIndex < siblings.size() && siblings[_siblingIndex] == this) {
    siblings[_siblingIndex] = nullptr;
    // Closed once holes are half the list: a pass over it for every half of it that left.
    if (++_parent->_childHoles * 2 > siblings.size()) _parent->CloseChildHoles();
  }
  _parent = nullptr;
  Changed();
  _owner->OnParentChanged();
}

void Transform::SetWatch(TransformWatch* watch) {
  // The count moves only between having a watch and having none; swapping one watch for another
  // leaves it alone.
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
    // A zero count proves there is no watch below, so whole unwatched branches are skipped; null
    // entries are holes not yet closed.
    if (child != nullptr && child->_watchedInSubtree != 0) child->NotifyChanged();
  }
}

}  // namespace Platform
