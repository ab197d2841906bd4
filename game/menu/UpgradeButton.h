#pragma once
// UpgradeButton: one upgrade button of the in-game menu, beside the user-interface button and image
// on the same object. It shows its price and can be pressed only while the currency covers it (the
// merge button in addition only while two free balls share a number).

#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Platform {
class TextLabel;
class UiButton;
class Sprite;
}  // namespace Platform

class UpgradeButton : public Platform::Component {
 public:
  /// The price the button asks for.
  std::int32_t requiredAmount = 0;
  /// Shows the price.
  Platform::Ref<Platform::TextLabel> RequiredCurrencyText;
  /// The button on the same object, found when created.
  Platform::Ref<Platform::UiButton> button;
  /// True only on the merge button.
  bool isMerge = false;
  /// Says why a merge button with the money for it cannot be pressed (empty while it can).
  Platform::Ref<Platform::TextLabel> ReasonText;
  static constexpr const char* NoPairReason = "needs two equal balls";
  static constexpr const char* MergeRunningReason = "wait for the merge";
  /// The looks while it cannot and can be pressed.
  std::shared_ptr<Platform::Sprite> DisabledSprite;
  std::shared_ptr<Platform::Sprite> EnabledSprite;

  /// Sets the price and its label ("$" and the amount); the pressable state is not re-evaluated.
  void SetRequiredAmount(std::int32_t argRequiredCurrency);
  /// Decides whether the button can be pressed against the balance (and, for merge, the balls).
  void OnCurrencyChanged(std::int32_t currentBalance);

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;

 private:
  void SetPressable(bool pressable);
};
