#pragma once
// KVOnScreenButton: a user-interface button that feeds a control: 1 while pressed, 0 when released.

#include <cstdint>
#include <memory>
#include <string>

#include "core/state/KVStateMachine.h"
#include "platform/input/OnScreenControl.h"
#include "platform/ui/PointerEvents.h"

namespace Korvane::Tools {

class KVOnScreenButton : public Platform::OnScreenControl,
                         public Platform::PointerDownHandler,
                         public Platform::PointerUpHandler {
 public:
  enum class OnScreenButtonState : std::int32_t { Up = 0, Down = 1 };

  /// The control the button feeds, e.g. "<Gamepad>/buttonSouth".
  std::string m_ControlPath;

  /// Up or Down; made (in Up) before the first frame, or at the first press if that comes earlier.
  KVStateMachine<OnScreenButtonState>& State();

  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(const std::string& path) override { m_ControlPath = path; }

  /// Sends 1 and goes Down. A missing event throws std::invalid_argument naming "eventData".
  void OnPointerDown(Platform::PointerEventData* eventData) override;
  /// Sends 0 and goes Up.
  void OnPointerUp(Platform::PointerEventData* eventData) override;

  void Describe(Platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;

 private:
  std::unique_ptr<KVStateMachine<OnScreenButtonState>> _state;
};

}  // namespace Korvane::Tools
