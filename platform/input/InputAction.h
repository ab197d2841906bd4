#pragma once
// A named input action: follows its bound controls and reports started, performed and cancelled
// moments to its multicast callbacks, each with a callback context of the moment.
//
// Phases by type:
// - Button: actuation reaching the press point gives started then performed (same moment);
//   dropping below 3/4 of the press point gives cancelled.
// - Value: leaving zero gives started then performed; every further change while actuated gives
//   performed; returning to zero gives cancelled.
// - PassThrough: every change of value gives performed; no started or cancelled.
// With several bindings the one with the largest actuation drives the action.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/input/InputSettings.h"
#include "platform/math/Vector2.h"

namespace Platform {

class InputAction;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What a callback receives: the action, the phase being reported, the value and the time.
struct InputCallbackContext {
  const InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  Vector2 value;
  /// Unscaled time in seconds at which the input system delivered the change.
  double time = 0.0;
  /// The control whose change caused this callback.
  ControlPath control;

  /// The value as a two-dimensional vector (a button reads (0 or 1, 0)).
  Vector2 ReadVector2() const { return value; }
  /// The value's first component (the button or axis value).
  float ReadFloat() const { return value.x; }
  /// True when the value counts as pressed (at least 0.5).
  bool ReadButton() const { return value.x >= 0.5f || value.Length() >= 0.5f; }
};

using InputActionDelegate = Delegate<const InputCallbackContext&>;

class InputAction {
 public:
  explicit InputAction(InputActionSettings settings);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return _settings.name; }
  InputActionType Type() const { return _settings.type; }
  const std::vector<InputBinding>& Bindings() const { return _settings.bindings; }
  /// Adds a binding at run time (after the ones from the settings).
  void AddBinding(InputBinding binding) { _settings.bindings.push_back(binding); }

  /// Called after the action has started, been performed, been cancelled.
  InputActionDelegate started;
  InputActionDelegate performed;
  InputActionDelegate canceled;

  /// Enabled actions follow their controls; disabling an actuated action cancels it first.
  void Enable();
  void Disable();
  bool IsEnabled() const { return _phase != InputActionPhase::Disabled; }

  /// The phase last reported (Waiting when idle; Disabled while disabled).
  InputActionPhase Phase() const { return _phase; }
  /// The current value of the strongest binding.
  Vector2 ReadValue() const { return _value; }
  /// True from the press until the release of a button action (or while a value is non-zero).
  bool IsPressed() const { return _actuated; }

  /// Internal, called by the input system when one of the action's controls changed: `read`
  /// gives the current value of a control path.
  template <class Reader>
  void OnControlChanged(const Reader& read, ControlPath cause, double time) {
    if (!IsEnabled()) return;
    Vector2 best;
    float bestMagnitude = -1.0f;
    for (const InputBinding& b : _settings.bindings) {
      const Vector2 v = EvaluateBinding(b, read);
      const float m = v.Length();
      if (m > bestMagnitude) {
        bestMagnitude = m;
        best = v;
      }
    }
    Apply(bestMagnitude < 0.0f ? Vector2{} : best, cause, time);
  }

 private:
  template <class Reader>
  static Vector2 EvaluateBinding(const InputBinding& b, const Reader& read) {
    auto scalar = [&](ControlPath p) { return p.IsValid() ? read(p).x : 0.0f; };
    switch (b.kind) {
      case InputBinding::Kind::Control:
        return read(b.path);
      case InputBinding::Kind::Composite2D: {
        Vector2 v{scalar(b.right) - scalar(b.left), scalar(b.up) - scalar(b.down)};
        // Diagonals are normalised so a keyboard stick is no faster than a real one.
        return v.Length() > 1.0f ? v.Normalized() : v;
      }
      case InputBinding::Kind::Axis1D:
        return {scalar(b.positive) - scalar(b.negative), 0.0f};
    }
    return {};
  }

  void Apply(Vector2 value, ControlPath cause, double time);
  void Report(InputActionPhase phase, const InputActionDelegate& callbacks, ControlPath cause, double time);

  InputActionSettings _settings;
  InputActionPhase _phase = InputActionPhase::Waiting;
  Vector2 _value;
  bool _actuated = false;
  ControlPath _lastCause;
  double _lastTime = 0.0;
};

}  // namespace Platform
