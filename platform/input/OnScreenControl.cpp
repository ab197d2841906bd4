/*
 * Turns a widget's value into queued device input. The control path is parsed through a one-entry
 * cache, and a value is remembered only when it can be queued. Disabling sends a zero only if the
 * last value was not zero.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace Platform {

std::optional<ControlPath> OnScreenControl::Resolve() {
  const std::string& text = controlPathInternal();
  // Failed parses are cached as well. The flag makes an empty path parse, and warn, the first
  // time, although it equals the initially empty cached text.
  if (_resolvedOnce && text == _resolvedText) return _resolved;
  _resolvedOnce = true;
  _resolvedText = text;
  _resolved = InputControls::Parse(text);
  if (!_resolved)
    Log::Warning("[OnScreenControl] " + GetName() + ": unknown control path \"" + text +
                 "\"; nothing is sent");
  return _resolved;
}

void OnScreenControl::SendValueToControl(float value) {
  SendValueToControl(Vector2{value, 0.0f});
}

void OnScreenControl::SendValueToControl(Vector2 value) {
  const std::optional<ControlPath> path = Resolve();
  if (!path) return;
  _lastSent = value;
  InputSystem::Of(GetSceneObject().GetEngine()).QueueControl(*path, value);
}

void OnScreenControl::OnDisable() {
  if (_lastSent == Vector2{}) return;
  SendValueToControl(Vector2{});
}

}  // namespace Platform
