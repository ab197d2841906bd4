#pragma once
// Input: static reads of the running engine's input system, for code that has no component at hand.
// Without a running engine every read is 0 or false.

#include <string_view>

#include "platform/input/InputControls.h"
#include "platform/math/Vector2.h"

namespace Platform::Input {

/// The named axis ("Horizontal", "Vertical") in -1..1, unsmoothed.
float GetAxis(std::string_view name);
/// The same value; kept so callers can say they want it unsmoothed.
float GetAxisRaw(std::string_view name);
bool GetKey(Key key);
/// True in the frame the key went down (up).
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
/// The pointer's last position (window pixels, lower-left origin).
Vector2 PointerPosition();

}  // namespace Platform::Input
