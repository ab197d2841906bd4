#pragma once
// Internal: Bullet headers and conversions. Only .cpp files of platform/physics include this, so no
// public header (and no code of the layers above) ever sees Bullet.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform::detail {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
  return btTransform(ToBt(q), ToBt(p));
}

}  // namespace Platform::detail
