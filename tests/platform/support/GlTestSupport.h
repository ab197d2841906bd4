#pragma once
// Offscreen GL windows for tests.

#include <memory>

#include "platform/backends/Window.h"

namespace Platform::Testing {

/// An offscreen window with a GL 3.3 core context, or null when none can be made here (tests skip).
/// The GL driver stays loaded for the rest of the run, so leak checks can name what it keeps.
std::unique_ptr<Window> OpenOffscreenWindow(int width, int height);

}  // namespace Platform::Testing
