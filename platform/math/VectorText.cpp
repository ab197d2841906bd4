/*
 * Builds each vector's text by appending its components in turn to one string that Format opens
 * and closes.
 */
#include "platform/math/VectorText.h"

#include <cmath>
#include <cstdio>

namespace Platform {

namespace {

void Append(std::string& out, float value) {
  // Only the first component follows the bracket directly; later ones need a separator.
  if (!out.empty() && out.back() != '(') out += ", ";
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // The longest finite float needs 44 characters: sign, 39 digits, point, two decimals and
  // terminator.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  // -0.001 rounds to "-0.00": the sign of nothing only distracts in a log line.
  out += std::string_view(text) == "-0.00" ? "0.00" : text;
}

template <class... Floats>
std::string Format(Floats... values) {
  std::string out = "(";
  (Append(out, values), ...);
  out += ')';
  return out;
}

}  // namespace

std::string ToString(Vector2 v) {
  return Format(v.x, v.y);
}

std::string ToString(Vector3 v) {
  return Format(v.x, v.y, v.z);
}

std::string ToString(Vector4 v) {
  return Format(v.x, v.y, v.z, v.w);
}

}  // namespace Platform
