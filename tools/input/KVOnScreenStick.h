#pragma once
// KVOnScreenStick: a virtual joystick of a background ring and a knob ("gear") image that feeds a
// two-dimensional control with its deflection, -1..1 on each axis.
//
// A floating stick appears where it is pressed; a fixed one stays put and moves only its knob.
// Positions are those of the images' rectangles in user-interface world space, which on a screen
// overlay is screen pixels; the press point is taken in the stick's own rectangle, so lay the
// stick's rectangle over the screen with its pivot at the lower-left corner.

#include <cstdint>
#include <memory>
#include <string>

#include "core/state/KVStateMachine.h"
#include "platform/core/Ref.h"
#include "platform/input/OnScreenControl.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiImage.h"

namespace Korvane::Tools {

class KVOnScreenStick : public Platform::OnScreenControl,
                        public Platform::PointerDownHandler,
                        public Platform::PointerUpHandler,
                        public Platform::DragHandler {
 public:
  enum class JoyStickState : std::int32_t { Off = 0, Started = 1, Moving = 2, Canceled = 3 };

  /// The stick stays at its place; a press moves only the knob.
  bool isFixed = false;
  /// For a fixed stick: a press outside the background still counts.
  bool allowOutsideTouch = false;
  /// Keeps the images visible while the stick is not touched.
  bool stayVisible = false;
  /// Sizes the background to the movement range before the first frame.
  bool AutoSizeBG = true;
  Platform::Ref<Platform::UiImage> joyStickGear;
  Platform::Ref<Platform::UiImage> joyStickBackGround;
  float joyStickGearInitialAlpha = 0.0f;
  float joyStickBackGroundInitialAlpha = 0.0f;
  /// Radius of the knob's travel, user-interface units; must be above 0.
  float m_MovementRange = 50.0f;
  /// Dragging beyond the range drags the whole stick along.
  bool isDynamic = false;
  /// The control the stick feeds, e.g. "<Gamepad>/leftStick".
  std::string m_ControlPath;
  Platform::Vector3 m_StartPos;
  Platform::Vector2 m_PointerDownPos;

  /// Off, Started, Moving or Canceled; made (in Off) before the first frame.
  KVStateMachine<JoyStickState>& State();
  float movementRange() const { return m_MovementRange; }
  void movementRange(float range) { m_MovementRange = range; }

  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(const std::string& path) override { m_ControlPath = path; }

  /// Places the stick or its knob; sends nothing. A missing event throws std::invalid_argument
  /// naming "eventData".
  void OnPointerDown(Platform::PointerEventData* eventData) override;
  /// Moves the knob within the range and sends the deflection (same failure).
  void OnDrag(Platform::PointerEventData* eventData) override;
  /// Recentres the knob and sends (0, 0).
  void OnPointerUp(Platform::PointerEventData* eventData) override;

  void Describe(Platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;

 private:
  void InitializeUI();
  void HideUI();
  void ShowUI();
  // The pointer's screen position in the stick's own rectangle.
  Platform::Vector2 PointerPoint(const Platform::PointerEventData& eventData) const;

  std::unique_ptr<KVStateMachine<JoyStickState>> _state;
  bool _warnedRange = false;
};

}  // namespace Korvane::Tools
