/*
 * Stores one replaceable provider and calls it afresh on every lookup, caching no owner.
 */
#include "engine/game/GameDataAccess.h"

#include <utility>

namespace Korvane::Engine {

namespace {
// Built on first use, so even a static initialiser can install one.
std::function<GameDataAccess*()>& Provider() {
  static std::function<GameDataAccess*()> provider;
  return provider;
}
}  // namespace

GameDataAccess* GameDataAccess::Current() {
  auto& provider = Provider();
  return provider ? provider() : nullptr;
}

void GameDataAccess::SetProvider(std::function<GameDataAccess*()> provider) {
  Provider() = std::move(provider);
}

}  // namespace Korvane::Engine
