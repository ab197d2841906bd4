#pragma once
// The player's save record. Field names and order are part of the stored format.

#include <cstdint>

struct KVPlayerData {
  std::int32_t currency = 110;  // the player's money

  friend bool operator==(const KVPlayerData&, const KVPlayerData&) = default;
};
