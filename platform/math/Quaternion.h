#pragma once
// Unit quaternion rotations. Euler angles are in degrees and apply about z, then x, then y
// (roll, pitch, yaw), so a yaw always turns about the world's up axis.

#include "platform/math/Vector3.h"

namespace Platform {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  /// Rotation from Euler angles in degrees (z first, then x, then y).
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation of angle degrees about axis (normalised here; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose forward (+z) points along forward and whose up is as close to up as possible.
  /// A zero forward gives the identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// Shortest rotation taking direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Spherical interpolation along the shortest arc, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  /// Euler angles in degrees, each in 0..360, such that Euler(EulerAngles()) is this rotation.
  Vector3 EulerAngles() const;
  /// The inverse rotation (the conjugate, for a unit quaternion).
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;

  /// Applies o first, then this rotation.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vector3 operator*(Vector3 v) const {
    // t = 2 * cross(q.xyz, v); v' = v + w * t + cross(q.xyz, t)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  /// Exact component-wise equality; see Angle for a tolerant comparison.
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Platform
