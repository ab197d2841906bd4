// Fuzzes the binary save reader: any bytes either read or fail with KVSaveFormatError, and whatever
// reads writes back to a stream that reads to the same object and the same bytes.

#include <cstdint>
#include <cstdlib>

#include "tools/save/KVBinaryStream.h"
#include "tools/save/KVSaveFormatError.h"

using namespace Korvane::Tools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KVSaveObject object;
  try {
    object = KVBinaryStream::Read({data, size});
  } catch (const KVSaveFormatError&) {
    return 0;
  }
  std::vector<std::uint8_t> written;
  KVBinaryStream::Write(object, written);
  const KVSaveObject again = KVBinaryStream::Read(written);  // must not throw
  std::vector<std::uint8_t> rewritten;
  KVBinaryStream::Write(again, rewritten);
  if (!(again == object) || rewritten != written) std::abort();
  return 0;
}
