#pragma once
// Numbers written the way the game shows them: the shortest text that reads back as the same value
// (2 for 2.0f, 0.25 for 0.25f).

#include <charconv>
#include <string>

namespace GameDetail {

inline std::string ShortestText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace GameDetail
