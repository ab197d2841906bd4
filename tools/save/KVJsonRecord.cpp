/*
 * Turns save objects into JSON text and back. Writing visits the variant and appends to the
 * caller's string. Reading, key checking and type guessing each start in Parse, which scans the
 * raw text before the JSON library builds a document, and then work on that document. Both
 * directions go through detail::ForEachField, so the keys written and the keys looked up come from
 * the same field names. No state is kept between calls, and bad input leaves as a
 * KVSaveFormatError thrown by Fail.
 */
#include "tools/save/KVJsonRecord.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveFormatError.h"
#include "tools/save/detail/RecordFields.h"

namespace Korvane::Tools {
namespace {

using nlohmann::json;

// Being noreturn lets value-returning functions such as ToInt and Read end in a call to this
// without a return statement.
[[noreturn]] void Fail(const std::string& message) {
  throw KVSaveFormatError("JSON save: " + message);
}

void AppendInt(std::string& out, std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // its error code needs no check.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendList(std::string& out, const KVIntList& list) {
  out += '[';
  bool first = true;
  for (std::int32_t item : list) {
    if (!first) out += ',';
    first = false;
    AppendInt(out, item);
  }
  out += ']';
}

// Only numbers the parser stored as integers pass: 5 is accepted, while 5.0 is held as floating
// point and refused. 3000000000 is an integer but exceeds 2147483647, so it gets the range message
// instead.
std::int32_t ToInt(const json& value, std::string_view name) {
  if (value.is_number_integer()) {
    // Unsigned values above the signed range compare as large, so both checks are needed.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(u);
    } else {
      const auto i = value.get<std::int64_t>();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(i);
    }
    Fail("'" + std::string(name) + "' is outside the 32-bit range");
  }
  Fail("'" + std::string(name) + "' is not an integer");
}

KVIntList ToList(const json& value, std::string_view name) {
  KVIntList list;
  if (value.is_null()) return list;  // an absent list reads as an empty one
  if (!value.is_array()) Fail("'" + std::string(name) + "' is not an array");
  // Null is accepted only for the list as a whole; a null element fails in ToInt, under the list's
  // name.
  for (const json& item : value) list.Add(ToInt(item, name));
  return list;
}

// Refuses input the records never need before the parser builds anything from it: a document of 16 MB
// of '[' would otherwise cost the parser over a gigabyte.
void CheckShape(std::string_view text) {
  if (std::string problem = KVJsonRecord::ShapeProblem(text); !problem.empty()) Fail(problem);
}

json Parse(std::string_view text) {
  // The mark goes first, so the size limit and the byte positions in ShapeProblem's messages count
  // from the text after it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  CheckShape(text);
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    std::string what = e.what();
    // The library's messages start with a bracketed identifier; the text after the first "] " is
    // kept, and a message without one is passed on whole.
    if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    Fail(what);
  }
}

template <class R>
R ReadRecord(const json& doc, std::string_view typeName) {
  if (!doc.is_object()) Fail("expected an object for " + std::string(typeName));
  R record;
  std::size_t matched = 0;
  detail::ForEachField(record, [&](std::string_view name, auto& field) {
    using F = std::decay_t<decltype(field)>;
    auto found = doc.find(name);
    if (found == doc.end()) return;
    ++matched;
    if constexpr (std::is_same_v<F, KVIntList>) {
      field = ToList(*found, name);
    } else if constexpr (std::is_same_v<F, bool>) {
      if (!found->is_boolean()) Fail("'" + std::string(name) + "' is not true or false");
      field = found->template get<bool>();
    } else {
      field = ToInt(*found, name);
    }
  });
  // An empty object is accepted and yields a default record; only an object that has keys, none of
  // them matching, is taken for another record.
  if (matched == 0 && !doc.empty())
    Fail("the text holds another record (none of its keys is a field of " + std::string(typeName) + ")");
  return record;
}

template <class R>
std::size_t MatchingKeys(const json& doc) {
  std::size_t matched = 0;
  const R record{};
  detail::ForEachField(record,
                       [&](std::string_view name, const auto&) { matched += doc.contains(name) ? 1 : 0; });
  return matched;
}

template <class R>
bool IsField(std::string_view key) {
  bool found = false;
  const R record{};
  detail::ForEachField(record, [&](std::string_view name, const auto&) { found = found || name == key; });
  return found;
}

}  // namespace

namespace KVJsonRecord {

// Brackets are counted but not paired, since malformed text is left for the parser to reject. With
// MaxDepth 8, nine opening brackets in a row are refused at byte 8, the ninth. Brackets inside
// strings don't count.
std::string ShapeProblem(std::string_view text) {
  if (text.size() > KVSaveFile::MaxSaveSize)
    return "the text is " + std::to_string(text.size()) + " bytes, more than a save holds (" +
           std::to_string(KVSaveFile::MaxSaveSize) + ")";
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MaxDepth)
        return "nested deeper than " + std::to_string(MaxDepth) + " levels at byte " + std::to_string(i);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

void Write(const KVSaveObject& object, std::string& out) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, KVIntList>) {
          AppendList(out, value);
        } else {
          out += '{';
          bool first = true;
          detail::ForEachField(value, [&](std::string_view name, const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if (!first) out += ',';
            first = false;
            // Names are written without escaping, so a field name must not contain quotes,
            // backslashes or control characters.
            out += '"';
            out += name;
            out += "\":";
            // Whatever is neither a list nor a bool falls through to AppendInt and is converted to
            // 32 bits, so a wider or fractional field type needs its own branch here and in
            // ReadRecord.
            if constexpr (std::is_same_v<F, KVIntList>)
              AppendList(out, field);
            else if constexpr (std::is_same_v<F, bool>)
              out += field ? "true" : "false";
            else
              AppendInt(out, field);
          });
          out += '}';
        }
      },
      object);
}

KVSaveObject Read(KVSaveObjectType type, std::string_view text) {
  const json doc = Parse(text);
  switch (type) {
    case KVSaveObjectType::PlayerData:
      return ReadRecord<KVPlayerData>(doc, TypeName(type));
    case KVSaveObjectType::LevelData:
      return ReadRecord<KVLevelData>(doc, TypeName(type));
    case KVSaveObjectType::UserSettings:
      return ReadRecord<KVUserSettings>(doc, TypeName(type));
    case KVSaveObjectType::IntList:
      // No record name applies here, so "list" stands in for the field name in error messages. The
      // text null gives an empty list.
      return ToList(doc, "list");
  }
  // Reached only when type holds a value outside the enumerators.
  Fail("unknown object type");
}

std::vector<std::string> UnknownKeys(KVSaveObjectType type, std::string_view text) {
  const json doc = Parse(text);
  std::vector<std::string> unknown;
  if (!doc.is_object()) return unknown;
  auto known = [type](const std::string& key) {
    switch (type) {
      case KVSaveObjectType::PlayerData:
        return IsField<KVPlayerData>(key);
      case KVSaveObjectType::LevelData:
        return IsField<KVLevelData>(key);
      case KVSaveObjectType::UserSettings:
        return IsField<KVUserSettings>(key);
      // A list has no named fields, so if the text is an object, every key in it is reported as
      // unknown.
      case KVSaveObjectType::IntList:
        break;
    }
    return false;
  };
  for (const auto& item : doc.items())
    if (!known(item.key())) unknown.push_back(item.key());
  return unknown;
}

std::optional<KVSaveObjectType> GuessType(std::string_view text) {
  const json doc = Parse(text);
  if (doc.is_array()) return KVSaveObjectType::IntList;
  if (!doc.is_object()) return std::nullopt;
  const std::pair<std::size_t, KVSaveObjectType> scores[] = {
      {MatchingKeys<KVPlayerData>(doc), KVSaveObjectType::PlayerData},
      {MatchingKeys<KVLevelData>(doc), KVSaveObjectType::LevelData},
      {MatchingKeys<KVUserSettings>(doc), KVSaveObjectType::UserSettings},
  };
  const auto* best = &scores[0];
  // The comparison is strict, so a tie goes to the earlier entry: scores of 2, 2 and 1 give
  // PlayerData. Reordering the table changes how ambiguous texts are classified.
  for (const auto& score : scores)
    if (score.first > best->first) best = &score;
  if (best->first == 0) return std::nullopt;
  return best->second;
}

}  // namespace KVJsonRecord
}  // namespace Korvane::Tools
