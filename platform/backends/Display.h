#pragma once
// Whether a window opened here would be seen: asks SDL's video for a display without opening one.

#include <string>

namespace Platform {

/// True when SDL finds a display to show a window on; otherwise false with the reason in `why`.
bool HasDisplay(std::string& why);

}  // namespace Platform
