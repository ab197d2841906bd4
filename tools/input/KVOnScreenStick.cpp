/*
 * Turns a press, drag and release into a two-dimensional control value and moves the knob and
 * background images to match. An accepted press settles the centre, m_StartPos, for a floating
 * stick; a drag measures its offset from that centre, limits it to m_MovementRange and sends it
 * divided by that range; a release puts the knob back and sends zero. InitializeUI has to run
 * before the first press, because it records a fixed stick's centre and the alphas ShowUI
 * restores.
 */
#include "tools/input/KVOnScreenStick.h"

#include <cmath>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/UiRect.h"

namespace Korvane::Tools {
namespace {

using Platform::UiImage;
using Platform::UiRect;
using Platform::Vector2;
using Platform::Vector3;

// Image positions are their rectangles' positions in user-interface world space.
Vector3 PositionOf(const Platform::Ref<UiImage>& image) {
  // A missing image or rectangle yields the origin instead of failing.
  UiImage* i = image.Get();
  UiRect* rect = i != nullptr ? i->GetRect() : nullptr;
  if (rect == nullptr) return {};
  return Vector3(rect->GetScreenPosition(), 0.0f);
}

void Place(const Platform::Ref<UiImage>& image, Vector3 position) {
  UiImage* i = image.Get();
  if (UiRect* rect = i != nullptr ? i->GetRect() : nullptr) rect->SetScreenPosition(position.XY());
}

bool Contains(const Platform::Ref<UiImage>& image, Vector2 point) {
  UiImage* i = image.Get();
  UiRect* rect = i != nullptr ? i->GetRect() : nullptr;
  return rect != nullptr && rect->ContainsScreenPoint(point);
}

void SetAlpha(const Platform::Ref<UiImage>& image, float alpha) {
  if (UiImage* i = image.Get()) i->color.a = alpha;
}

}  // namespace

KVStateMachine<KVOnScreenStick::JoyStickState>& KVOnScreenStick::State() {
  if (!_state) {
    _state = std::make_unique<KVStateMachine<JoyStickState>>(nullptr, false);
    _state->ChangeState(JoyStickState::Off);
  }
  return *_state;
}

void KVOnScreenStick::OnStart() {
  State();
  InitializeUI();
}

void KVOnScreenStick::InitializeUI() {
  m_StartPos = PositionOf(joyStickGear);
  if (AutoSizeBG) {
    UiImage* background = joyStickBackGround.Get();
    // The range is a radius, so the side is twice it: a range of 50 sets 100 by 100.
    if (UiRect* rect = background != nullptr ? background->GetRect() : nullptr)
      rect->sizeDelta = {2.0f * m_MovementRange, 2.0f * m_MovementRange};
  }
  // Both alphas must be read before HideUI below zeroes them; otherwise ShowUI would restore 0 and
  // the stick would stay invisible.
  if (UiImage* gear = joyStickGear.Get()) joyStickGearInitialAlpha = gear->color.a;
  if (UiImage* background = joyStickBackGround.Get()) joyStickBackGroundInitialAlpha = background->color.a;
  if (!stayVisible && !isFixed) HideUI();
}

void KVOnScreenStick::HideUI() {
  SetAlpha(joyStickGear, 0.0f);
  SetAlpha(joyStickBackGround, 0.0f);
}

void KVOnScreenStick::ShowUI() {
  SetAlpha(joyStickGear, joyStickGearInitialAlpha);
  SetAlpha(joyStickBackGround, joyStickBackGroundInitialAlpha);
}

Vector2 KVOnScreenStick::PointerPoint(const Platform::PointerEventData& eventData) const {
  const UiRect* rect = GetComponent<UiRect>();
  return rect != nullptr ? rect->ScreenPointToLocalPoint(eventData.position) : eventData.position;
}

void KVOnScreenStick::OnPointerDown(Platform::PointerEventData* eventData) {
  if (eventData == nullptr) throw std::invalid_argument("eventData");
  const Vector2 p = PointerPoint(*eventData);
  m_PointerDownPos = p;
  if (isFixed) {
    const bool inside = Contains(joyStickBackGround, p);
    // A refused press leaves the state untouched, so after Off or Canceled the drags that follow
    // it are ignored too.
    if (!allowOutsideTouch && !inside) return;
    Place(joyStickGear, {p.x, p.y, 0.0f});
    if (!inside) {
      const Vector3 background = PositionOf(joyStickBackGround);
      // A press outside puts the knob on the rim, towards the pointer: with a range of 50, a press
      // far to the right places it 50 right of m_StartPos. No value is sent until a drag arrives.
      const Vector2 d = (p - background.XY()).Normalized();
      Place(joyStickGear, {m_StartPos.x + d.x * m_MovementRange, m_StartPos.y + d.y * m_MovementRange, 0.0f});
    }
  } else {
    // A floating stick is centred on the press itself, so its deflection starts at zero.
    m_StartPos = {p.x, p.y, 0.0f};
    Place(joyStickBackGround, m_StartPos);
    Place(joyStickGear, m_StartPos);
  }
  if (!stayVisible && !isFixed) ShowUI();
  State().ChangeState(JoyStickState::Started);
}

void KVOnScreenStick::OnDrag(Platform::PointerEventData* eventData) {
  if (eventData == nullptr) throw std::invalid_argument("eventData");
  const JoyStickState state = State().CurrentState();
  if (state == JoyStickState::Off || state == JoyStickState::Canceled) return;
  // The negated comparison refuses NaN as well as zero and negative ranges.
  if (!(m_MovementRange > 0.0f)) {
    // The deflection is divided by the range: a stick without one has nothing sound to send.
    if (!_warnedRange)
      Platform::Log::Warning("[KVOnScreenStick] " + GetName() + ": m_MovementRange must be above 0");
    _warnedRange = true;
    return;
  }
  const Vector2 p = PointerPoint(*eventData);
  Vector2 d = p - m_StartPos.XY();
  const float length = d.Length();
  if (isDynamic && length > m_MovementRange) {
    m_StartPos.z = 0.0f;
    // The centre moves by the excess alone. With a range of 50 and the pointer 80 to the right, it
    // shifts 30; d is still 80 from the old centre and is cut to 50 below, so the knob lands at 30
    // + 50 = 80, under the pointer.
    const Vector2 shift = d.Normalized() * (length - m_MovementRange);
    m_StartPos.x += shift.x;
    m_StartPos.y += shift.y;
    Place(joyStickBackGround, m_StartPos);
  }
  // A zero length never exceeds the positive range, so the division by length is not reached with
  // 0.
  if (length * length > m_MovementRange * m_MovementRange) d = d / length * m_MovementRange;
  Place(joyStickGear, {m_StartPos.x + d.x, m_StartPos.y + d.y, m_StartPos.z});
  // The value sent has a length of at most about 1: an offset of (30, -40) with a range of 50
  // gives (0.6, -0.8).
  SendValueToControl(Vector2{d.x / m_MovementRange, d.y / m_MovementRange});
  State().ChangeState(JoyStickState::Moving);
}

void KVOnScreenStick::OnPointerUp(Platform::PointerEventData* eventData) {
  // After a dynamic drag m_StartPos is the shifted centre, so the knob rejoins the background
  // where it now stands, not where the press began.
  Place(joyStickGear, m_StartPos);
  SendValueToControl(Vector2{0.0f, 0.0f});
  if (!stayVisible && !isFixed) HideUI();
  State().ChangeState(JoyStickState::Canceled);
}

void KVOnScreenStick::Describe(Platform::FieldVisitor& v) {
  OnScreenControl::Describe(v);
  v.Field("isFixed", isFixed, {.description = "the stick stays in place; a press moves only the knob"});
  v.Field("allowOutsideTouch", allowOutsideTouch,
          {.description = "a press outside the background still counts (fixed stick)"});
  v.Field("stayVisible", stayVisible, {.description = "keep the images visible while not touched"});
  v.Field("AutoSizeBG", AutoSizeBG, {.description = "size the background to the movement range"});
  v.Field("joyStickGear", joyStickGear, {.description = "the knob image"});
  v.Field("joyStickBackGround", joyStickBackGround, {.description = "the background ring image"});
  v.Field("m_MovementRange", m_MovementRange,
          {.description = "radius of the knob's travel", .unit = "interface units", .min = 0});
  v.Field("isDynamic", isDynamic, {.description = "dragging beyond the range drags the whole stick along"});
  v.Field("m_ControlPath", m_ControlPath, {.description = "the control path the stick feeds"});
}

}  // namespace Korvane::Tools
