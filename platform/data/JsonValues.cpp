/*
 * Reads floats and colours out of parsed JSON, checking kind, length and range before accepting a
 * value, and builds the field paths and kind names that error messages use. Failure is a false
 * return; Parse alone also records a message, so callers of the other readers report the problem
 * themselves with the path they know.
 */
#include "platform/data/JsonValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/data/LoadErrors.h"

namespace Platform {

std::string LoadErrors::Joined() const {
  std::string out;
  for (const auto& m : messages) {
    if (!out.empty()) out += '\n';
    out += m;
  }
  return out;
}

namespace JsonValues {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Parse(std::string_view text, const std::string& file, LoadErrors& errors, Json& out) {
  try {
    // The parser throws on malformed text; the catch turns that into a recorded message and a
    // false return.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    errors.messages.push_back(file + ": not valid JSON: " + e.what());
  }
  return false;
}

std::string Join(const std::string& path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    default:
      return "an unreadable value";
  }
}

bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is tested on the double, because converting one too large for a float is undefined:
  // 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadFloats(const Json& j, float* out, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Elements before the failing one are already written to out, so callers read into a scratch
    // array.
    if (!ReadFloat(j[i], out[i])) return false;
  }
  return true;
}

bool ReadColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Each step reads two digits: in "#FF8000" i = 0, 2 and 4 give 255, 128 and 0, and the loop
    // ends at i = 6, leaving alpha at 255.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
  }
  float c[4] = {0, 0, 0, 1};
  if (j.is_array() && j.size() == 3) {
    if (!ReadFloats(j, c, 3)) return false;
  } else if (!ReadFloats(j, c, 4)) {
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace JsonValues
}  // namespace Platform
