// Fuzzes the decrypt path of both encrypted methods with the shipped pass phrase: any bytes either
// decrypt and read, give nothing (bad length or padding), or fail with KVSaveFormatError.

#include <cstdint>
#include <cstdlib>

#include "platform/log/Log.h"
#include "tools/save/KVSaveFileReader.h"
#include "tools/save/KVSaveFormatError.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

using namespace Korvane::Tools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = [] {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return true;
  }();
  (void)silenced;
  static KVSaveLoadManagerMethodBinaryEncrypted binary;
  static KVSaveLoadManagerMethodJsonEncrypted json;
  const std::span<const std::uint8_t> bytes(data, size);
  for (IKVSaveLoadManagerMethod* method :
       {static_cast<IKVSaveLoadManagerMethod*>(&binary), static_cast<IKVSaveLoadManagerMethod*>(&json)}) {
    try {
      method->Load(KVSaveObjectType::LevelData, bytes);
    } catch (const KVSaveFormatError&) {
    }
  }
  // The tool's detection: plain formats first, then decryption.
  try {
    InspectSave(bytes, KVSaveInspectOptions{});
  } catch (const KVSaveFormatError&) {
  }
  return 0;
}
