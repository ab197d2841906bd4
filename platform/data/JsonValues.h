#pragma once
// Reading plain values out of data-file JSON, shared by the scene loader and the asset readers:
// numbers, colours, field paths for messages, and a value's kind as messages name it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace Platform {

struct LoadErrors;

using Json = nlohmann::json;

namespace JsonValues {

/// Parses text; false with "<file>: not valid JSON: ..." recorded otherwise.
bool Parse(std::string_view text, const std::string& file, LoadErrors& errors, Json& out);
/// "path.key", or "key" at the top.
std::string Join(const std::string& path, std::string_view key);
/// "path[index]".
std::string Index(const std::string& path, std::size_t index);
/// The value's kind for messages ("a string", "a whole number", ...).
std::string Describe(const Json& value);
/// A finite number that fits a float; false (out unchanged) otherwise.
bool ReadFloat(const Json& value, float& out);
/// An array of exactly n such numbers.
bool ReadFloats(const Json& value, float* out, std::size_t n);
/// [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const Json& value, Color& out);
/// How ReadColor's forms are named in messages.
inline constexpr const char* ColorForms = "expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")";

}  // namespace JsonValues
}  // namespace Platform
