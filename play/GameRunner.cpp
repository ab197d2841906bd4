/*
 * Looks a game's runner up by exact name; null entries are skipped and the first match wins.
 */
#include "play/GameRunner.h"

namespace Play {

const GameRunner* FindRunner(std::span<const GameRunner* const> runners, std::string_view name) {
  for (const GameRunner* runner : runners) {
    if (runner != nullptr && runner->Name() == name) return runner;
  }
  return nullptr;
}

}  // namespace Play
