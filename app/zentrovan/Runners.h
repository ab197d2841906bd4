#pragma once
// The games this executable runs; a scene file's "game" field names one of them.

#include <span>

namespace Play {
class GameRunner;
}

namespace Zentrovan {

std::span<const Play::GameRunner* const> Runners();

}  // namespace Zentrovan
