#pragma once
// Small vector helpers.

#include "platform/math/Vector3.h"

namespace Korvane::Tools::VectorExtensions {

/// (x, 0, z): the vector flattened onto the ground plane.
constexpr Platform::Vector3 GetXZ(Platform::Vector3 vector) {
  return {vector.x, 0.0f, vector.z};
}

/// True when x, y and z are each exactly equal (no tolerance).
constexpr bool EqualTo(Platform::Vector3 current, Platform::Vector3 other) {
  return current.x == other.x && current.y == other.y && current.z == other.z;
}

}  // namespace Korvane::Tools::VectorExtensions
