#pragma once
// Position, rotation and scale of a scene object, relative to its parent (local) or to the world.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

class SceneObject;
class Transform;

/// Internal: told when a transform's cached world matrix goes stale (it, a parent or its parenting
/// changed) or its object's layer changes, so a renderer refreshes what it keeps only then. Told
/// once per staleness: not again until someone reads LocalToWorldMatrix().
class TransformListener {
 public:
  virtual void OnWorldMatrixStale(Transform& transform) = 0;
  virtual void OnLayerChanged(Transform& transform) = 0;

 protected:
  ~TransformListener() = default;

 private:
  friend class Transform;
  TransformListener* _nextListener = nullptr;
};

/// Internal: told when a watched object's world placement or layer changes, so a subsystem (the
/// physics world) can keep up without scanning every object each step.
class TransformWatch {
 public:
  /// The transform's world position, rotation or scale changed (by itself, a parent, or re-parenting).
  virtual void OnTransformChanged(Transform& transform) = 0;
  /// The object's layer changed.
  virtual void OnLayerChanged(SceneObject& object) = 0;

 protected:
  ~TransformWatch() = default;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *_owner; }

  // Local values, relative to the parent.
  Vector3 GetLocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion GetLocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 GetLocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);
  /// Local rotation as Euler degrees.
  Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World values.
  Vector3 GetPosition() const;
  void SetPosition(Vector3 p);
  Quaternion GetRotation() const;
  void SetRotation(Quaternion q);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  /// World scale, as the product of the local scales up the hierarchy (exact without skew).
  Vector3 GetLossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  /// World directions of the local +z, +x and +y axes.
  Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
  Vector3 Right() const { return GetRotation() * Vector3::Right(); }
  Vector3 Up() const { return GetRotation() * Vector3::Up(); }
  /// Turns the object so that its forward is the given world direction.
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
  /// Turns the object so that its forward points at a world position.
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());
  /// Moves by a world offset.
  void Translate(Vector3 worldOffset) { SetPosition(GetPosition() + worldOffset); }
  /// Turns by Euler degrees about the local axes.
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees)); }

  /// Cached: rebuilt from the parent's (cached) matrix only after this transform, a parent or the
  /// parenting changed.
  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 localPoint) const { return LocalToWorldMatrix().MultiplyPoint(localPoint); }
  Vector3 InverseTransformPoint(Vector3 worldPoint) const {
    return WorldToLocalMatrix().MultiplyPoint(worldPoint);
  }
  Vector3 TransformDirection(Vector3 localDirection) const { return GetRotation() * localDirection; }

  // Hierarchy.
  Transform* GetParent() const { return _parent; }
  /// Re-parents (nullptr makes it a root). keepWorld keeps the world position, rotation and scale.
  /// A parent in another scene moves this object (and its children) into that scene. Refused, with
  /// an error logged, when the parent is this object or one of its descendants.
  void SetParent(Transform* parent, bool keepWorld = true);
  std::size_t GetChildCount() const { return Children().size(); }
  Transform& GetChild(std::size_t index) const { return *Children()[index]; }
  const std::vector<Transform*>& GetChildren() const { return Children(); }
  Transform& GetRoot();
  bool IsChildOf(const Transform& ancestor) const;
  /// First direct child whose object has this name, or nullptr.
  Transform* Find(std::string_view name) const;

  /// Increases whenever this transform's local values or its parent change (not its ancestors').
  std::uint32_t GetVersion() const { return _version; }

  /// Internal: the one watch told of changes to this transform's world placement (the physics
  /// world's); nullptr removes it.
  void SetWatch(TransformWatch* watch);
  TransformWatch* GetWatch() const { return _watch; }
  /// Internal: listeners told when the world matrix goes stale (renderers); each listens once.
  void AddListener(TransformListener& listener);
  void RemoveListener(TransformListener& listener);

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* _owner;
  Transform* _parent = nullptr;
  // In order; children leaving for destruction leave a hole (nullptr) that the next look at the list
  // closes, so taking apart many children of one parent costs one pass over it, not one each.
  mutable std::vector<Transform*> _children;
  mutable std::uint32_t _childHoles = 0;
  std::uint32_t _siblingIndex = 0;  // its place in the parent's _children
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1.0f, 1.0f, 1.0f};
  std::uint32_t _version = 0;
  // Watched transforms in this subtree (itself included): changes walk only towards them.
  std::uint32_t _watchedInSubtree = 0;
  TransformWatch* _watch = nullptr;
  TransformListener* _listeners = nullptr;
  // The world matrix, valid while not stale. A stale transform's descendants are all stale, so
  // marking stops at the first one already stale.
  mutable Matrix4x4 _world;
  mutable bool _worldStale = true;
  const std::vector<Transform*>& Children() const {
    if (_childHoles != 0) CloseChildHoles();
    return _children;
  }
  void CloseChildHoles() const;
  void AppendChild(Transform& child);
  void RemoveChild(Transform& child);
  // SetParent(nullptr, false) for a destroyed root: its place in the parent's list is left as a hole.
  void LeaveParentForDestruction();
  void NotifyChanged();
  // Marks this subtree's world matrices stale after a change of this transform.
  void Changed();
  void MarkStale();
  void NotifyLayerChanged();
  void AddWatchedCount(std::int64_t delta);
};

}  // namespace Platform
