#pragma once
// Reads a save file of any of the four formats, telling the format from the bytes. For tools and support.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/save/KVSaveLoadManagerMethods.h"

namespace Korvane::Tools {

struct KVSaveInspection {
  KVSaveLoadManagerMethods format;
  KVSaveObject object;
  /// Keys of a JSON record that name no field: read past, as every reader of the format does.
  std::vector<std::string> unknownKeys;
};

struct KVSaveInspectOptions {
  std::optional<KVSaveLoadManagerMethods> format;  // detected when empty
  std::optional<KVSaveObjectType> type;            // for JSON: guessed from the file name, then from the keys
  std::string key{KVSaveLoadManagerEncrypter::DefaultKey};
  std::string fileName;  // the file's name, a hint for the record type of JSON files
};

/// Reads `bytes` as a save file. Throws KVSaveFormatError with a reason a player can act on.
/// Logs nothing, and never mentions the pass phrase.
KVSaveInspection InspectSave(std::span<const std::uint8_t> bytes, const KVSaveInspectOptions& options);

/// The record type a game save file of this name holds ("ZentrovanLevelData" -> LevelData), if any.
std::optional<KVSaveObjectType> RecordTypeOfFileName(std::string_view fileName);

}  // namespace Korvane::Tools
