#pragma once
// 32-bit integer arithmetic for the values the save records keep as 32-bit integers (points,
// prices, levels, speeds). The files' other readers compute these without overflow checks, so a
// result past the limits wraps around in two's complement instead of being undefined behaviour.

#include <cstdint>

namespace Platform::Int32Math {

/// a + b, wrapping around at the 32-bit limits.
inline constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
/// a - b, wrapping around at the 32-bit limits.
inline constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
/// a * b, wrapping around at the 32-bit limits.
inline constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace Platform::Int32Math
