#pragma once
// Axis-aligned box given by its centre and size.

#include "platform/math/Vector3.h"

namespace Platform {

struct Bounds {
  Vector3 center{};
  Vector3 size{};

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

  constexpr Vector3 Extents() const { return size * 0.5f; }
  constexpr Vector3 Min() const { return center - Extents(); }
  constexpr Vector3 Max() const { return center + Extents(); }
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  /// Grows the box to include p.
  constexpr void Encapsulate(Vector3 p) {
    Vector3 lo = Vector3::Min(Min(), p), hi = Vector3::Max(Max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
  }
};

}  // namespace Platform
