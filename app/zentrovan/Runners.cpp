#include "app/zentrovan/Runners.h"

#include <array>

#include "arena/ArenaRunner.h"
#include "game/BallsRunner.h"
#include "play/GameRunner.h"

namespace Zentrovan {

std::span<const Play::GameRunner* const> Runners() {
  // A new game: its folder, and one line here.
  static const std::array<const Play::GameRunner*, 2> runners{
      &Game::Runner(),
      &Arena::Runner(),
  };
  return runners;
}

}  // namespace Zentrovan
