/*
 * Builds transforms and projections and applies them to column vectors: in A * B, B acts first,
 * and translation sits in the last column. TRS and Orthographic start from the default identity
 * and overwrite what they need, while Perspective clears it first. Most code addresses elements by
 * row and column, but Inverse works on the flat column-major array.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace Platform {

// Writes the rotation matrix of q directly and multiplies each column by one scale component,
// which equals T * R * S without two matrix products. The formula assumes a unit quaternion. A
// quarter turn about y has y = w = 0.7071, so r(0, 2) = 1 and r(2, 0) = -1: the z axis goes to x.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r(1, 0) = 2 * (xy + wz) * s.x;
  r(2, 0) = 2 * (xz - wy) * s.x;
  r(0, 1) = 2 * (xy - wz) * s.y;
  r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r(2, 1) = 2 * (yz + wx) * s.y;
  r(0, 2) = 2 * (xz + wy) * s.z;
  r(1, 2) = 2 * (yz - wx) * s.z;
  r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r(0, 3) = p.x;
  r(1, 3) = p.y;
  r(2, 3) = p.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, and an aspect of 2 then halves x.
  float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  // The default matrix is the identity, whose bottom-right 1 would otherwise be added to w.
  r.m.fill(0.0f);
  r(0, 0) = t / aspect;
  r(1, 1) = t;
  // With n = 1 and f = 3 these two entries are -2 and -3. A point at z = -1 gets depth 2 - 3 = -1
  // over w = 1, and one at z = -3 gets 6 - 3 = 3 over w = 3, so the planes land on -1 and 1.
  r(2, 2) = (f + n) / (n - f);
  r(2, 3) = 2.0f * f * n / (n - f);
  r(3, 2) = -1.0f;
  return r;
}

// Each axis is scaled by 2 / size and shifted to put its centre at 0. For 0..800 the scale is
// 0.0025 and the shift -1, so 400 maps to 0 and 800 to 1. Opposite limits must differ, or the
// division is by zero.
Matrix4x4 Matrix4x4::Orthographic(float l, float rgt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (rgt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = -2.0f / (f - n);
  r(0, 3) = -(rgt + l) / (rgt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p, 1.0f};
  // A w of 0 has no finite point, so the result is returned undivided.
  if (r.w != 1.0f && r.w != 0.0f) return r.XYZ() / r.w;
  return r.XYZ();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // The zero w cancels the translation column; scale still applies, so a unit vector may change
  // length.
  return (*this * Vector4{v, 0.0f}).XYZ();
}

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
  return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Fills inv with the transposed cofactors, then divides by the determinant. The same index
  // pattern serves row-major or column-major storage, because transposing a matrix also transposes
  // its inverse.
  const auto& a = m;
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four stored elements, reusing cofactors computed above.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, and the determinant shrinks with the cube of a uniform scale: 0.001
  // gives 1e-9 and inverts, while 1e-7 gives 1e-21 and returns the identity.
  if (std::fabs(det) < 1e-20f) return Identity();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace Platform
