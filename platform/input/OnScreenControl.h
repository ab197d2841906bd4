#pragma once
// OnScreenControl: the base of user-interface widgets that stand in for a device control. A widget
// names the control it feeds by a control path ("<Gamepad>/buttonSouth", "<Gamepad>/leftStick")
// and sends values to it; the engine's input system delivers them at the next input phase, where
// every action bound to that control sees them as ordinary device input.
//
// A widget disabled while its control holds a non-zero value releases it (sends zero), so a stick
// or button never stays held after its widget is gone.

#include <optional>
#include <string>

#include "platform/input/InputControls.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace Platform {

class OnScreenControl : public Component {
 public:
  /// The control path this widget feeds (read and write), implemented by each widget.
  virtual const std::string& controlPathInternal() const = 0;
  virtual void controlPathInternal(const std::string& path) = 0;

  /// The last value sent (zero before any).
  Vector2 LastValueSent() const { return _lastSent; }

 protected:
  /// Sends a button or axis value (x only) to the control.
  void SendValueToControl(float value);
  /// Sends a two-dimensional value to the control.
  void SendValueToControl(Vector2 value);
  /// Releases a held control. Widgets overriding it call the base.
  void OnDisable() override;

 private:
  // Parsed once per path text; an unknown path is reported once, not at every drag.
  std::optional<ControlPath> Resolve();

  std::string _resolvedText;
  std::optional<ControlPath> _resolved;
  bool _resolvedOnce = false;
  Vector2 _lastSent;
};

}  // namespace Platform
