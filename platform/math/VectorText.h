#pragma once
// The text form of vectors for log lines: "(x, y, z)", each component with two decimals
// ("(1.00, -2.50, 0.00)"). A component that rounds to zero prints as 0.00, never -0.00; one that
// is not finite prints as nan, inf or -inf.

#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Platform {

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(Vector4 v);

}  // namespace Platform
