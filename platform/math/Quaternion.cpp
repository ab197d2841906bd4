/*
 * Builds, blends and measures rotations, and reads their angles back. Angles are degrees at the
 * interface and radians inside. Input without a usable direction gives the identity instead of a
 * division by zero. Euler and EulerAngles share one order, z first, then x, then y, so changing
 * one alone breaks the round trip.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace Platform {
namespace {

// Rotation matrix (row-major) to quaternion.
Quaternion FromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                      float m22) {
  Quaternion q;
  float trace = m00 + m11 + m22;
  // Each branch divides by four times a component known to be large enough, which avoids a tiny
  // divisor. The identity has trace 3, so s = 4 and w = 1. A half turn about x has trace -1 and
  // takes the next branch, where s = 4 and x = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float WrapDegrees(float d) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below.
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  Quaternion qx = AngleAxis(xDegrees, Vector3::Right());
  Quaternion qy = AngleAxis(yDegrees, Vector3::Up());
  Quaternion qz = AngleAxis(zDegrees, Vector3::Forward());
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n == Vector3::Zero()) return Identity();
  // Quaternions hold the half angle: 90 degrees about y gives y = w = 0.7071.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Forward is parallel to up: any perpendicular up will do; pick one that is stable.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f);
  }
  r = r.Normalized();
  // Already unit length, since f and r are perpendicular unit vectors. The given up is only a
  // hint; this is the up actually used.
  Vector3 u = Vector3::Cross(f, r);
  return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized();
  Vector3 b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite vectors have a near-zero cross product, so any perpendicular axis serves. Crossing
    // with x fails when a lies along x, hence the second try.
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is the tangent of
  // the half angle, so normalising is enough. At 90 degrees both are 1 and become 0.7071.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Near-equal rotations would divide by a sine close to zero, so they are blended linearly and
  // renormalised.
  if (cosTheta > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation keeps precision for small angles, where acos of a dot does not.
  Quaternion r = a.Inverse() * b;
  float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // The absolute value treats q and -q alike, keeping the result within 0..180.
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vector3 Quaternion::EulerAngles() const {
  // Matrix entries of R = Ry * Rx * Rz that determine the three angles.
  float r02 = 2.0f * (x * z + w * y);
  float r12 = 2.0f * (y * z - w * x);
  float r22 = 1.0f - 2.0f * (x * x + y * y);
  float r10 = 2.0f * (x * y + w * z);
  float r11 = 1.0f - 2.0f * (x * x + z * z);
  // cos(x) from the row that holds it twice: precise near +-90 degrees, unlike asin.
  float cx = std::sqrt(r10 * r10 + r11 * r11);
  // cx is never negative, so x stays within -90..90 before wrapping; -30 is returned as 330.
  float ax = std::atan2(-r12, cx);
  float ay;
  float az;
  if (cx > 1e-5f) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Gimbal lock: roll and yaw share an axis; put it all in yaw.
    float r00 = 1.0f - 2.0f * (y * y + z * z);
    float r20 = 2.0f * (x * z - w * y);
    ay = std::atan2(-r20, r00);
    az = 0.0f;
  }
  return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg),
          WrapDegrees(az * Mathf::Rad2Deg)};
}

}  // namespace Platform
