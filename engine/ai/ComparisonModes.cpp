/*
 * Evaluates a threshold test chosen by an enumeration value, and lists the enumeration's names
 * with their numbers for code that handles fields by name.
 */
#include "engine/ai/ComparisonModes.h"

namespace Korvane::Engine {

bool Compare(float value, AIComparisonModes mode, float threshold) {
  switch (mode) {
    case AIComparisonModes::StrictlyLowerThan:
      return value < threshold;
    case AIComparisonModes::LowerThan:
      return value <= threshold;
    case AIComparisonModes::Equals:
      return value == threshold;
    case AIComparisonModes::GreatherThan:
      return value >= threshold;
    case AIComparisonModes::StrictlyGreaterThan:
      return value > threshold;
  }
  // Reached when the mode holds a number with no enumerator, such as 7 cast from data.
  return false;
}

// The unnamed parameter only selects the overload by type. The array is static, so the returned
// span stays valid after the call.
std::span<const Platform::EnumEntry> EnumEntries(AIComparisonModes) {
  static constexpr Platform::EnumEntry entries[] = {{"StrictlyLowerThan", 0},
                                                    {"LowerThan", 1},
                                                    {"Equals", 2},
                                                    {"GreatherThan", 3},
                                                    {"StrictlyGreaterThan", 4}};
  return entries;
}

}  // namespace Korvane::Engine
