#pragma once
// Thrown by the save readers when bytes do not hold a readable save object.

#include <stdexcept>
#include <string>

namespace Korvane::Tools {

class KVSaveFormatError : public std::runtime_error {
 public:
  explicit KVSaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Korvane::Tools
