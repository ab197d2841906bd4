/*
 * Turns pointer events into two flags, pressed and hovered, and shows the resulting state on a
 * graphic. The state itself is not stored: GetState works it out from the flags and
 * IsInteractable, and ApplyState paints it, so code that changes a flag must call ApplyState
 * afterwards. Clicks take a separate path through Click, which calls onClick without looking at
 * the flags.
 */
#include "platform/ui/UiButton.h"

#include "platform/ui/UiImage.h"

namespace Platform {

Graphic* UiButton::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void UiButton::SetInteractable(bool value) {
  interactable = value;
  // Dropping the press keeps the button from looking pressed when it is made interactable again.
  // The hover stays, since the pointer may still be over it.
  if (!value) _pressed = false;
  ApplyState();
}

bool UiButton::IsInteractable() const {
  return interactable && IsActiveAndEnabled();
}

UiButton::State UiButton::GetState() const {
  // The order is the priority: a button both pressed and hovered is Pressed, and one that is not
  // interactable is Disabled whatever the flags say.
  if (!IsInteractable()) return State::Disabled;
  if (_pressed) return State::Pressed;
  if (_hovered) return State::Highlighted;
  return State::Normal;
}

bool UiButton::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void UiButton::OnPointerDown(PointerEventData* eventData) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyState();
}

void UiButton::OnPointerUp(PointerEventData* eventData) {
  // Unlike a press, a release is taken even when the button is not interactable, so the flag
  // cannot stick.
  _pressed = false;
  ApplyState();
}

void UiButton::OnPointerClick(PointerEventData* eventData) {
  // The event is marked as used even when Click then refuses it.
  if (eventData != nullptr) eventData->used = true;
  Click();
}

void UiButton::OnPointerEnter(PointerEventData* eventData) {
  _hovered = true;
  ApplyState();
}

void UiButton::OnPointerExit(PointerEventData* eventData) {
  _hovered = false;
  ApplyState();
}

void UiButton::OnEnable() {
  ApplyState();
}

void UiButton::OnDisable() {
  _pressed = false;
  _hovered = false;
  if (Graphic* g = Target()) g->SetTint(disabledColor);
}

// Fields may be written directly (scene files, game code); the look catches up once a frame.
void UiButton::OnLateFrame() {
  if (interactable != _appliedInteractable) ApplyState();
}

void UiButton::ApplyState() {
  // Noted before the early return, so a button without a graphic does not reapply its state every
  // late frame.
  _appliedInteractable = interactable;
  Graphic* g = Target();
  if (g == nullptr) return;
  switch (GetState()) {
    case State::Normal:
      g->SetTint(normalColor);
      break;
    case State::Highlighted:
      g->SetTint(highlightedColor);
      break;
    case State::Pressed:
      g->SetTint(pressedColor);
      break;
    case State::Disabled:
      g->SetTint(disabledColor);
      break;
  }
  if (auto* image = dynamic_cast<UiImage*>(g)) {
    // The sprite follows interactable alone, while the tint follows the full state. A missing
    // sprite leaves the current one in place.
    const auto& wanted = interactable ? enabledSprite : disabledSprite;
    if (wanted) image->SetSprite(wanted);
  }
}

void UiButton::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("interactable", interactable);
  visitor.Field("targetGraphic", targetGraphic);
  visitor.Field("normalColor", normalColor);
  visitor.Field("highlightedColor", highlightedColor);
  visitor.Field("pressedColor", pressedColor);
  visitor.Field("disabledColor", disabledColor);
  visitor.Field("enabledSprite", enabledSprite);
  visitor.Field("disabledSprite", disabledSprite);
}

}  // namespace Platform
