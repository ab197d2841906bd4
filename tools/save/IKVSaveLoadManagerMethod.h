#pragma once
// A save method: turns one save object into the bytes of a file and back.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools {

/// The whole content of one save file. Methods build it in memory; the manager puts it on disk in one piece.
using KVSaveBytes = std::vector<std::uint8_t>;

class IKVSaveLoadManagerMethod {
 public:
  virtual ~IKVSaveLoadManagerMethod() = default;
  /// Appends the file content of `objectToSave` to `saveFile`.
  virtual void Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) = 0;
  /// Reads one object from the whole file content. Returns nothing when an encrypted method cannot
  /// decrypt (it logs why); throws KVSaveFormatError when the bytes break the format. The binary
  /// methods return whatever record the file holds; the JSON methods build one of `objectType`.
  virtual std::optional<KVSaveObject> Load(KVSaveObjectType objectType,
                                           std::span<const std::uint8_t> saveFile) = 0;
};

}  // namespace Korvane::Tools
