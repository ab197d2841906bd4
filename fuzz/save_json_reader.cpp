// Fuzzes the JSON save reader with every object type: any text either reads or fails with
// KVSaveFormatError, and whatever reads writes back to text that reads to the same object.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFormatError.h"

using namespace Korvane::Tools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto type : {KVSaveObjectType::PlayerData, KVSaveObjectType::LevelData, KVSaveObjectType::UserSettings,
                    KVSaveObjectType::IntList}) {
    KVSaveObject object;
    try {
      object = KVJsonRecord::Read(type, text);
    } catch (const KVSaveFormatError&) {
      continue;
    }
    if (TypeOf(object) != type) std::abort();
    std::string written;
    KVJsonRecord::Write(object, written);
    if (!(KVJsonRecord::Read(type, written) == object)) std::abort();
  }
  try {
    KVJsonRecord::GuessType(text);
  } catch (const KVSaveFormatError&) {
  }
  return 0;
}
