#pragma once
// A scene's frames without a window: the scene loaded with its game's component types, run for a
// number of frames at the fixed frame time, and one line saying what ran.

#include <cstddef>
#include <cstdio>

#include "play/PlayEngine.h"
#include "play/RunSettings.h"

namespace Platform {
class Engine;
}

namespace Play {

/// Objects of every loaded scene, the persistent one too.
std::size_t CountObjects(const Platform::Engine& engine);

/// Runs `frames` frames of the scene of `run` (fewer when the scene asks to quit) and prints the
/// line to `out`; returns the exit code (0, or 1 when the scene cannot load).
int RunSceneFrames(const RunSettings& run, int frames, GameInstaller install, std::FILE* out);

}  // namespace Play
