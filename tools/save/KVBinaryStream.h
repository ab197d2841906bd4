#pragma once
// The .NET binary object stream (member type information always present) for the save objects.
// The reader reads the format generally but admits only the three records of the game's library and the
// list of 32-bit integers, each with exactly the members and member types the records have.

#include <cstdint>
#include <span>
#include <vector>

#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools {

namespace KVBinaryStream {
/// Appends the stream of `object` to `out`, exactly as the .NET runtime writes it.
void Write(const KVSaveObject& object, std::vector<std::uint8_t>& out);
/// Reads one stream that spans all of `bytes` and returns its root object.
/// Throws KVSaveFormatError naming the fault (truncation, unknown class, bad reference...).
KVSaveObject Read(std::span<const std::uint8_t> bytes);
/// True when `bytes` start like a binary object stream (used to tell formats apart).
bool LooksLikeStream(std::span<const std::uint8_t> bytes);
}  // namespace KVBinaryStream

}  // namespace Korvane::Tools
