#pragma once
// Bounds: an axis-aligned box in world space, given by centre and half size (extents). The one
// definition shared by rendering and physics.

#include "platform/math/Vector3.h"

namespace Platform {

struct Bounds {
  Vector3 center;
  /// Half the size along each axis (never negative).
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
    return Bounds((min + max) * 0.5f, max - min);
  }
  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr Vector3 Extents() const { return extents; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  /// True when the point lies inside or on the box.
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// True when the two boxes overlap or touch.
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  /// Grows the box to hold the point.
  constexpr void Encapsulate(Vector3 p) {
    *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p));
  }
};

}  // namespace Platform
