#pragma once
// Numbers written the way the game shows them: the shortest text that reads back as the same value
// (2 for 2.0f, 0.25 for 0.25f), and the short form of large amounts (1.2K, 12.9M, 2.1B).

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/core/StdCompat.h"

namespace GameDetail {

inline std::string ShortestText(float value) {
  char buffer[32];
  auto result = Platform::ToChars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

/// Below 1,000 the digits as they are; above, one decimal of thousands, millions or billions,
/// cut (never rounded up, so 999,999 reads 999.9K and not 1000K) and without a trailing ".0":
/// 1,234 → "1.2K", 12,900,000 → "12.9M", 2,147,483,647 → "2.1B", -5,600 → "-5.6K".
inline std::string ShortNumber(std::int64_t value) {
  const bool negative = value < 0;
  // In unsigned arithmetic, so the most negative value has a magnitude too.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text = negative ? "-" : "";
  if (magnitude < 1000) return text + std::to_string(magnitude);
  struct Unit {
    std::uint64_t size;
    const char* suffix;
  };
  constexpr Unit units[] = {{1'000'000'000'000, "T"}, {1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}};
  for (const Unit& unit : units) {
    if (magnitude < unit.size) continue;
    const std::uint64_t tenths = magnitude / (unit.size / 10);
    text += std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + unit.suffix;
  }
  return text;
}

/// An amount as a floating text shows it: whole amounts from 1,000 on in the short form, anything
/// else in its shortest form ("2", "0.5", "1.2K").
inline std::string AmountText(double amount) {
  if (amount >= 1000.0 && amount < 9.2e18) return ShortNumber(static_cast<std::int64_t>(amount));
  return ShortestText(static_cast<float>(amount));
}

}  // namespace GameDetail
