/*
 * Checks a level record's counters, then its ball list, and returns text for the first value out
 * of range; other objects pass unchecked.
 */
#include "tools/save/records/KVSaveRecordRanges.h"

namespace Korvane::Tools {
namespace {

std::string Level(const KVLevelData& level) {
  // The counters the game plays by; the increments are stored only and never read.
  const std::pair<const char*, std::int32_t> counters[] = {
      {"CurrentLevel", level.CurrentLevel},     {"ArtLevel", level.ArtLevel},
      {"AddBallLevel", level.AddBallLevel},     {"SpeedUpLevel", level.SpeedUpLevel},
      {"MergeBallLevel", level.MergeBallLevel},
  };
  for (const auto& [name, value] : counters)
    if (value < 0) return std::string(name) + " is " + std::to_string(value) + ", below 0";
  // Checked before the loop, so that it visits at most MaxBalls entries; exactly 4096 balls still
  // pass.
  if (level.ballNumbers.Count() > MaxBalls)
    return "ballNumbers holds " + std::to_string(level.ballNumbers.Count()) + " balls, more than " +
           std::to_string(MaxBalls);
  // The message counts from 1: a 0 at index 2 gives "ball 3 of ballNumbers is numbered 0, below
  // 1".
  for (std::int32_t i = 0; i < level.ballNumbers.Count(); ++i)
    if (level.ballNumbers[i] < 1)
      return "ball " + std::to_string(i + 1) + " of ballNumbers is numbered " +
             std::to_string(level.ballNumbers[i]) + ", below 1";
  return {};
}

}  // namespace

std::string FindOutOfRange(const KVSaveObject& object) {
  if (const auto* level = std::get_if<KVLevelData>(&object)) return Level(*level);
  // Even a KVPlayerData with negative currency ends here.
  return {};
}

}  // namespace Korvane::Tools
