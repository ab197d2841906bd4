/*
 * Works on plain values: the binary operators return new vectors, and the compound assignments
 * change the left side in place. Distance and Normalized both go through Length, which is the root
 * of SqrLength. The scalar divisions are unguarded; Normalized is the one place that tests its
 * divisor first.
 */
#pragma once
// Two-component single-precision vector (positions on a plane, 2D directions, sizes).

#include <cmath>

#include "platform/math/Mathf.h"

namespace Platform {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // A zero s is not trapped: under IEEE arithmetic the components become infinite or nan, so check
  // s beforehand where it can be zero.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  /// Exact component-wise equality (no tolerance).
  constexpr bool operator==(const Vector2&) const = default;

  // Saves the root when comparing lengths, as long as the other side is squared too: "within 5
  // units" is SqrLength() <= 25.
  constexpr float SqrLength() const { return x * x + y * y; }
  float Length() const { return std::sqrt(SqrLength()); }
  /// Unit vector in the same direction; the zero vector when the length is 0.00001 or less.
  Vector2 Normalized() const {
    float len = Length();
    return len > Mathf::NormalizeEpsilon ? *this / len : Zero();
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  /// Interpolates with t clamped to 0..1.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // The clamp prevents overshoot: from (0, 0) to (10, 20), t = 1.5 gives (10, 20), not (15, 30).
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

}  // namespace Platform
