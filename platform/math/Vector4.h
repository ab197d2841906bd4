/*
 * Does component arithmetic on four floats, treating w like the other three in sums, lengths and
 * dot products. Normalized and Distance rest on Length, and Lerp is built from the vector
 * operators after clamping t.
 */
#pragma once
// Four-component single-precision vector (homogeneous points, packed parameters).

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  // Exact comparison with no tolerance, so results that differ only by rounding are unequal.
  constexpr bool operator==(const Vector4&) const = default;

  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr float SqrLength() const { return x * x + y * y + z * z + w * w; }
  float Length() const { return std::sqrt(SqrLength()); }
  // A length of NormalizeEpsilon or less yields all zeros, w included, instead of dividing by a
  // tiny number.
  Vector4 Normalized() const {
    float len = Length();
    return len > Mathf::NormalizeEpsilon ? *this / len : Vector4{};
  }
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b) { return (a - b).Length(); }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    t = Mathf::Clamp01(t);
    // With w going from 0 to 1 and t = 0.25, the result has w = 0.25.
    return a + (b - a) * t;
  }
};

}  // namespace Platform
