#pragma once
// UiButton: a pressable user-interface element. It reacts to pointer presses on its object's
// graphic, tints that graphic for its states, swaps between an enabled and a disabled sprite when
// it has them, and calls onClick when pressed and released over it while interactable.

#include <cstdint>
#include <memory>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Sprite.h"

namespace Platform {

class UiImage;

class UiButton : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  /// Whether the button can be pressed. Change it with SetInteractable so the look follows.
  bool interactable = true;
  /// The graphic tinted for the states; empty: the graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
  Color pressedColor{0.80f, 0.80f, 0.80f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.6f};
  /// Shown on the target image while interactable / not interactable (each optional).
  std::shared_ptr<Sprite> enabledSprite;
  std::shared_ptr<Sprite> disabledSprite;

  /// Called on every click, in the order handlers were added.
  Delegate<> onClick;

  void SetInteractable(bool value);
  /// Interactable, enabled and on an active object.
  bool IsInteractable() const;
  State GetState() const;
  bool IsPressed() const { return _pressed; }

  /// Clicks the button as a player would (for tests and autoplay): calls onClick when it is
  /// interactable and returns whether it did.
  bool Click();

  void OnPointerDown(PointerEventData* eventData) override;
  void OnPointerUp(PointerEventData* eventData) override;
  void OnPointerClick(PointerEventData* eventData) override;
  void OnPointerEnter(PointerEventData* eventData) override;
  void OnPointerExit(PointerEventData* eventData) override;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  Graphic* Target() const;
  void ApplyState();

  bool _pressed = false;
  bool _hovered = false;
  bool _appliedInteractable = true;
};

}  // namespace Platform
