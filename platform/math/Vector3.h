/*
 * Does component arithmetic on plain values, with no shared state. Lengths are derived from
 * SqrLength, and Lerp is LerpUnclamped after a clamp of t. The helpers that divide by a length or
 * its square (Normalized, Project, MoveTowards, Angle) test for the degenerate case and return a
 * defined result, while the plain division operators do not check their divisor.
 */
#pragma once
// Three-component single-precision vector: positions, velocities, directions, scales.

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace Platform {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  /// From a 2D vector, z = 0.
  constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  /// +z is forward.
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  /// Exact component-wise equality (no tolerance).
  constexpr bool operator==(const Vector3&) const = default;

  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  /// Unit vector in the same direction; the zero vector when the length is 0.00001 or less.
  Vector3 Normalized() const {
    float len = Length();
    return len > Mathf::NormalizeEpsilon ? *this / len : Zero();
  }
  constexpr Vector2 XY() const { return {x, y}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and zero when they are parallel. Order matters: Cross(Right(),
  // Up()) is Forward(), while swapping the two gives Back().
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  /// Interpolates with t clamped to 0..1.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // A t outside 0..1 extrapolates along the line: from (0, 0, 0) to (10, 0, 0), t = 2 gives (20,
  // 0, 0).
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
  // 3, 0).
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  /// Projection of v onto the line through the origin along onNormal (zero for a zero normal).
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector: v = (3, 4, 0) on
    // (2, 0, 0) has dot 6 and sq 4, giving (3, 0, 0).
    float sq = Dot(onNormal, onNormal);
    return sq > 1e-15f ? onNormal * (Dot(v, onNormal) / sq) : Zero();
  }
  /// Moves current towards target by at most maxDistance.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = d.Length();
    // Returns target itself when it is within reach, so a caller can test arrival with ==. The
    // separate zero test matters for a negative maxDistance, where the first test fails and the
    // division below would be by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
  }
  /// Unsigned angle between two directions, in degrees.
  static float Angle(Vector3 from, Vector3 to) {
    // One root of the product serves for both lengths. A zero direction has no angle, so it
    // reports 0.
    float denom = std::sqrt(from.SqrLength() * to.SqrLength());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel directions slightly past 1, where acos would return
    // nan; the clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace Platform
