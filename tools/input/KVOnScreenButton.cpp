/*
 * Turns presses on an interface element into a control value and a matching Up or Down state. Both
 * handlers send the value before changing state, so once State reads Down the 1 has already been
 * sent.
 */
#include "tools/input/KVOnScreenButton.h"

#include <stdexcept>

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Tools {

KVStateMachine<KVOnScreenButton::OnScreenButtonState>& KVOnScreenButton::State() {
  if (!_state) {
    _state = std::make_unique<KVStateMachine<OnScreenButtonState>>(nullptr, false);
    _state->ChangeState(OnScreenButtonState::Up);
  }
  return *_state;
}

void KVOnScreenButton::OnStart() {
  // Called for its side effect alone: it builds the machine in Up.
  State();
}

void KVOnScreenButton::OnPointerDown(Platform::PointerEventData* eventData) {
  if (eventData == nullptr) throw std::invalid_argument("eventData");
  SendValueToControl(1.0f);
  State().ChangeState(OnScreenButtonState::Down);
}

// The event is not read, so a null one still releases the control.
void KVOnScreenButton::OnPointerUp(Platform::PointerEventData* eventData) {
  SendValueToControl(0.0f);
  State().ChangeState(OnScreenButtonState::Up);
}

void KVOnScreenButton::Describe(Platform::FieldVisitor& v) {
  OnScreenControl::Describe(v);
  v.Field("m_ControlPath", m_ControlPath, {.description = "the control path the button feeds"});
}

}  // namespace Korvane::Tools
