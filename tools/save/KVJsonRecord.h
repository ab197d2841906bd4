#pragma once
// The compact JSON text of the save objects: one line, keys in declaration order, no whitespace.

#include <string>
#include <string_view>
#include <vector>

#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools {

namespace KVJsonRecord {
/// Deepest nesting of arrays and objects read: a record needs two levels (an object holding a list).
inline constexpr int MaxDepth = 8;
/// Empty when `text` is within the size cap of a save and nested no deeper than MaxDepth; otherwise
/// why not. A scan without parsing, for every JSON reader of saved files to run first.
std::string ShapeProblem(std::string_view text);
/// Appends the JSON text of `object` to `out`.
void Write(const KVSaveObject& object, std::string& out);
/// Parses UTF-8 JSON text (a leading byte-order mark is skipped) into a new object of `type`.
/// Keys are matched by name; missing keys keep their defaults; unknown keys are ignored unless no key
/// matches at all (then the text holds another record). Text nested deeper than MaxDepth or longer
/// than a save file may be is refused before it is parsed. Throws KVSaveFormatError.
KVSaveObject Read(KVSaveObjectType type, std::string_view text);
/// The keys of a JSON object that name no field of `type`, in the text's order (read, and ignored, by
/// every reader of the format). Throws KVSaveFormatError if the text is not JSON.
std::vector<std::string> UnknownKeys(KVSaveObjectType type, std::string_view text);
/// The record type whose fields the keys of a JSON object name (IntList for an array); nothing if the keys
/// name none. Throws KVSaveFormatError if the text is not JSON.
std::optional<KVSaveObjectType> GuessType(std::string_view text);
}  // namespace KVJsonRecord

}  // namespace Korvane::Tools
