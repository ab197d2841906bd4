/*
 * A value type for colour arithmetic on four float channels. The operators treat alpha like the
 * other channels and do not clamp, so sums and products may leave 0..1. Clamping happens only in
 * ToByte, and in Lerp for the blend factor.
 */
#pragma once
// Colour as red, green, blue, alpha floats in 0..1 (values outside are kept, e.g. for HDR).

#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

namespace Platform {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default colour is therefore opaque black, not the transparent black of Clear().
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  /// From 8-bit channels (0..255 each).
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    // Dividing by 255 maps the top byte to exactly 1; 51 gives 0.2.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  /// Channel-wise product (tinting).
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  /// Exact channel-wise equality.
  constexpr bool operator==(const Color&) const = default;

  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  /// Channel clamped to 0..1 and scaled to 0..255, rounded.
  static constexpr std::uint8_t ToByte(float v) {
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping
    // comes first because converting a float outside the byte range is undefined.
    return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return x + (y - x) * t;
  }
};

}  // namespace Platform
