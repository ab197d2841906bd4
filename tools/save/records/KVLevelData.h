#pragma once
// The level save record: counters, the balls in play and the upgrade levels bought.
// Field names and order are part of the stored format.

#include <cstdint>

#include "tools/save/KVList.h"

struct KVLevelData {
  std::int32_t CurrentLevel = 0;
  std::int32_t ArtLevel = 0;                            // pictures completed
  Korvane::Tools::KVList<std::int32_t> ballNumbers{2};  // numbers of the balls in play, in re-creation order
  std::int32_t AddBallLevel = 0;
  std::int32_t AddBallIncrement = 0;  // stored only
  std::int32_t SpeedUpLevel = 0;
  std::int32_t SpeedUpLevelIncrement = 0;  // stored only
  std::int32_t MergeBallLevel = 0;
  std::int32_t MergeBallLevelIncrement = 0;  // stored only

  friend bool operator==(const KVLevelData&, const KVLevelData&) = default;
};
