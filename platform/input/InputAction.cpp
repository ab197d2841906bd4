/*
 * Turns the value of an action's controls into phases and callbacks. OnControlChanged passes the
 * strongest binding's value to Apply, which compares it with _value and _actuated, and Report sets
 * the phase and calls the listeners before it returns. A listener may disable the action during
 * that call, so state is updated before a report and looked at again before a further step.
 */
#include "platform/input/InputAction.h"

namespace Platform {

InputAction::InputAction(InputActionSettings settings) : _settings(std::move(settings)) {}

void InputAction::Enable() {
  if (_phase == InputActionPhase::Disabled) _phase = InputActionPhase::Waiting;
}

void InputAction::Disable() {
  if (!IsEnabled()) return;
  if (_actuated) {
    // A held action must not stay "pressed" for its listeners while nothing drives it any more.
    _actuated = false;
    _value = {};
    if (_settings.type != InputActionType::PassThrough)
      Report(InputActionPhase::Canceled, canceled, _lastCause, _lastTime);
  }
  _value = {};
  // Must follow the report above, which leaves the phase at Canceled, and that counts as enabled.
  _phase = InputActionPhase::Disabled;
}

void InputAction::Apply(Vector2 value, ControlPath cause, double time) {
  const float magnitude = value.Length();
  _lastCause = cause;
  _lastTime = time;
  switch (_settings.type) {
    case InputActionType::Button: {
      _value = value;
      // With a press point of 0.5 the press comes at 0.5 and the release only below 0.375. A value
      // of 0.4 keeps whichever state holds, so a trigger hovering near the point does not flicker.
      if (!_actuated && magnitude >= _settings.pressPoint) {
        _actuated = true;
        Report(InputActionPhase::Started, started, cause, time);
        // A callback may have disabled the action.
        if (_actuated) Report(InputActionPhase::Performed, performed, cause, time);
      } else if (_actuated && magnitude < _settings.pressPoint * 0.75f) {
        _actuated = false;
        Report(InputActionPhase::Canceled, canceled, cause, time);
        // Without the check, an action disabled by its canceled listener would be switched on
        // again here.
        if (IsEnabled()) _phase = InputActionPhase::Waiting;
      }
      break;
    }
    case InputActionType::Value: {
      // Compared before _value is overwritten, so that an unchanged value while actuated reports
      // nothing.
      const bool changed = !(value == _value);
      _value = value;
      if (!_actuated && magnitude > 0.0f) {
        _actuated = true;
        Report(InputActionPhase::Started, started, cause, time);
        if (_actuated) Report(InputActionPhase::Performed, performed, cause, time);
      } else if (_actuated && magnitude == 0.0f) {
        _actuated = false;
        Report(InputActionPhase::Canceled, canceled, cause, time);
        if (IsEnabled()) _phase = InputActionPhase::Waiting;
      } else if (_actuated && changed) {
        Report(InputActionPhase::Performed, performed, cause, time);
      }
      break;
    }
    case InputActionType::PassThrough: {
      if (value == _value) break;
      _value = value;
      _actuated = magnitude > 0.0f;
      Report(InputActionPhase::Performed, performed, cause, time);
      break;
    }
  }
}

void InputAction::Report(InputActionPhase phase, const InputActionDelegate& callbacks, ControlPath cause,
                         double time) {
  _phase = phase;
  InputCallbackContext context;
  context.action = this;
  context.phase = phase;
  context.value = _value;
  context.time = time;
  context.control = cause;
  callbacks.Invoke(context);
}

}  // namespace Platform
