#pragma once
// Waiting routines to co_await inside another routine: `co_await KVCoroutine::WaitFor(0.5f);`.
// Each finishes at once, without waiting a frame, when there is nothing to wait.

#include "platform/scene/Routine.h"

namespace Korvane::Tools::KVCoroutine {

/// Resumes after `frameCount` frames (0 or less: at once).
Platform::Routine WaitForFrames(int frameCount);
/// Resumes once the game-time deltas of the frames waited add up to `seconds` (0 or less: at once).
Platform::Routine WaitFor(float seconds);
/// As WaitFor with unscaled deltas, so it runs on while the time scale is 0.
Platform::Routine WaitForUnscaled(float seconds);

}  // namespace Korvane::Tools::KVCoroutine
