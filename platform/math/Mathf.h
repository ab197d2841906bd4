#pragma once
// Scalar helpers shared by the vector types: constants, clamping, interpolation, comparisons.

#include <algorithm>
#include <cmath>

namespace Platform::Mathf {

inline constexpr float Pi = 3.14159265358979323846f;
/// Degrees to radians, as a 32-bit float (pi / 180).
inline constexpr float Deg2Rad = 0.017453292f;
/// Radians to degrees.
inline constexpr float Rad2Deg = 57.29578f;
/// Smallest difference treated as zero by normalisation (length 0.00001 or less normalises to zero).
inline constexpr float NormalizeEpsilon = 1e-5f;

inline constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
/// Linear interpolation with t clamped to 0..1.
inline constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
/// Linear interpolation without clamping t.
inline constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
/// Where v lies between a and b, clamped to 0..1 (0 when a == b).
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
/// True when a and b differ by less than a relative tolerance (absolute near zero).
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
/// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline constexpr float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace Platform::Mathf
