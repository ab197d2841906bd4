#pragma once
// 32-bit integer arithmetic for the values the save records keep as 32-bit integers (points,
// prices, levels, speeds, ball numbers). A result past the limits stays at the limit it passed
// (saturates) instead of wrapping round to a number of the other sign: a long game's income must not
// turn a rich player's currency into -2.1 billion, nor a price into a negative one.

#include <cstdint>
#include <limits>

namespace Platform::Int32Math {

/// The 64-bit value held at the nearest 32-bit limit.
inline constexpr std::int32_t Saturate(std::int64_t value) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lowest ? lowest : value > highest ? highest : value);
}
/// a + b, held at the 32-bit limits.
inline constexpr std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
  return Saturate(std::int64_t{a} + b);
}
/// a - b, held at the 32-bit limits.
inline constexpr std::int32_t SatSub(std::int32_t a, std::int32_t b) {
  return Saturate(std::int64_t{a} - b);
}
/// a * b, held at the 32-bit limits.
inline constexpr std::int32_t SatMul(std::int32_t a, std::int32_t b) {
  return Saturate(std::int64_t{a} * b);
}

}  // namespace Platform::Int32Math
