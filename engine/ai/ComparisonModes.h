#pragma once
// The comparison the measuring decisions apply as measured value ⋄ threshold. Each decision names
// it as its own nested ComparisonModes; the values are shared so scene files read the same.

#include <cstdint>
#include <span>

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

enum class AIComparisonModes : std::int32_t {
  StrictlyLowerThan = 0,
  LowerThan = 1,
  /// Exact float equality, as designers set it.
  Equals = 2,
  /// Includes equality (the name keeps its original spelling, which scene files use).
  GreatherThan = 3,
  StrictlyGreaterThan = 4,
};

/// value ⋄ threshold; any value outside the enumeration answers false.
bool Compare(float value, AIComparisonModes mode, float threshold);

std::span<const Platform::EnumEntry> EnumEntries(AIComparisonModes);

}  // namespace Korvane::Engine
