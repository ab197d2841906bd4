#pragma once
// Play mode for the arena: the arena scene played headless for a number of game seconds, with a
// scripted player (--autoplay) or a player who stands still, progress lines and a summary.

#include <cstdio>
#include <string>

#include "app/zentrovan/PlayMode.h"
#include "app/zentrovan/RunSettings.h"

namespace Zentrovan {

/// True when the run's scene is the arena: named "arena", or a scene file holding an ArenaReferee.
bool IsArenaScene(const RunSettings& run);

/// Plays the arena, printing to `out`; returns the process exit code (0 on success, 1 when the scene
/// cannot load or the summary file cannot be written).
int RunArenaPlay(const RunSettings& run, const PlayOptions& options, std::FILE* out);

}  // namespace Zentrovan
