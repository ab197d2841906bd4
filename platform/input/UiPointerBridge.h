#pragma once
// UiPointerBridge: hands the input system's pointer events to the user interface, so one stream of
// pointer input (a window through SdlInputBackend, or a test or autoplayer through
// InputSystem::QueuePointer / QueueTap) reaches both the input actions and the widgets.
// Use it instead of UiSystem::ConnectWindow, not with it, or the widgets see every press twice.

#include "platform/input/PointerEvent.h"

namespace Platform {

class InputSystem;
class UiSystem;

class UiPointerBridge : public PointerListener {
 public:
  /// Starts forwarding; both systems must outlive the bridge.
  UiPointerBridge(InputSystem& input, UiSystem& ui);
  ~UiPointerBridge() override;
  UiPointerBridge(const UiPointerBridge&) = delete;
  UiPointerBridge& operator=(const UiPointerBridge&) = delete;

  void OnPointerEvent(const PointerEvent& event) override;

 private:
  InputSystem& _input;
  UiSystem& _ui;
};

}  // namespace Platform
