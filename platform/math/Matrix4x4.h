#pragma once
// 4x4 single-precision matrix, column-major (m[column * 4 + row]) as OpenGL expects.

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Platform {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point: T * R * S.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  /// Right-handed view-space perspective with depth mapped to -1..1; fovY in degrees.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  /// Orthographic projection of the box left..right, bottom..top, near..far to -1..1.
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane);

  float& operator()(int row, int column) { return m[column * 4 + row]; }
  float operator()(int row, int column) const { return m[column * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  /// Transforms a point (w = 1, divided by the resulting w when it is not 1).
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Transforms a direction (w = 0).
  Vector3 MultiplyVector(Vector3 v) const;
  /// General inverse; the identity when the matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
};

}  // namespace Platform
