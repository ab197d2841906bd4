#pragma once
// The values a save record may hold and still be played. A record outside them (a negative level, a
// ball numbered below 1, more balls than MaxBalls) is not obeyed: loaders treat it as unreadable and
// the save tool refuses to write it.

#include <cstdint>
#include <string>

#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools {

/// The most balls a level record may hold: far more than a game reaches, few enough to keep frames short.
inline constexpr std::int32_t MaxBalls = 4096;

/// Empty when every value of `object` is in range; otherwise what is not ("ArtLevel is -3, below 0").
std::string FindOutOfRange(const KVSaveObject& object);

}  // namespace Korvane::Tools
