/*
 * Listens for pointer events from construction to destruction and turns each into the matching
 * press, move or release call on the user interface.
 */
#include "platform/input/UiPointerBridge.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

UiPointerBridge::UiPointerBridge(InputSystem& input, UiSystem& ui) : _input(input), _ui(ui) {
  _input.AddPointerListener(*this);
}

UiPointerBridge::~UiPointerBridge() {
  // Without this the input system would go on calling a destroyed listener.
  _input.RemovePointerListener(*this);
}

// Finger 0 becomes pointer 1, so it cannot be mistaken for the mouse.
void UiPointerBridge::OnPointerEvent(const PointerEvent& event) {
  // The user interface numbers the mouse 0 and fingers from 1.
  const int id = event.source == PointerSource::Touch ? event.pointerId + 1 : 0;
  switch (event.phase) {
    case PointerPhase::Down:
      _ui.PointerDown(event.position, id);
      return;
    case PointerPhase::Move:
      _ui.PointerMove(event.position, id);
      return;
    case PointerPhase::Up:
      _ui.PointerUp(event.position, id);
      return;
  }
}

}  // namespace Platform
