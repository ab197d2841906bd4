#pragma once
// Pointer events as the input system hands them to the user interface.
//
// Positions are in window pixels with the origin at the lower-left corner and y up (an SDL
// translator flips SDL's top-left y: y = windowHeight - 1 - sdlY; touch coordinates in 0..1 are
// scaled by the window size first).

#include "platform/math/Vector2.h"

namespace Platform {

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vector2 position;
  PointerSource source = PointerSource::Mouse;
  /// 0 for the mouse; the finger id for touches.
  int pointerId = 0;
  /// Unscaled time in seconds of delivery.
  double time = 0.0;
};

/// Receives every pointer event at the frame's input phase, after the controls and actions have
/// seen it. The user interface implements this to run its own press, release and drag handling.
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void OnPointerEvent(const PointerEvent& event) = 0;
};

}  // namespace Platform
