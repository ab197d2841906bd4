/*
 * Keeps a price and, each time OnCurrencyChanged is given a balance, sets whether the button can
 * be pressed, which sprite it wears and what reason it shows. A new price therefore affects the
 * pressable state only at the next such call.
 */
#include "game/menu/UpgradeButton.h"

#include <string>

#include "game/balls/BallsManager.h"
#include "game/detail/NumberText.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

void UpgradeButton::OnCreate() {
  button = GetComponent<Platform::UiButton>();
}

void UpgradeButton::SetRequiredAmount(std::int32_t argRequiredCurrency) {
  requiredAmount = argRequiredCurrency;
  if (RequiredCurrencyText) RequiredCurrencyText->SetText("$" + GameDetail::ShortNumber(requiredAmount));
}

void UpgradeButton::OnCurrencyChanged(std::int32_t currentBalance) {
  // The reason shows only when the balance is not it: a price the player cannot pay speaks for itself.
  std::string reason;
  // A balance equal to the price is enough: 50 pays for 50, 49 does not.
  if (currentBalance < requiredAmount) {
    SetPressable(false);
  } else if (isMerge && BallsManager::Instance()->IsMerging()) {
    SetPressable(false);
    // A running merge is tested before the search for a pair, so this reason wins when both would
    // apply. Other buttons fail the isMerge test first and never ask the BallsManager.
    reason = MergeRunningReason;
  } else if (isMerge && !BallsManager::Instance()->CanWeMerge()) {
    SetPressable(false);
    reason = NoPairReason;
  } else {
    SetPressable(true);
  }
  // An empty reason clears an earlier one, and the label is touched only when its text differs.
  if (ReasonText && ReasonText->GetText() != reason) ReasonText->SetText(reason);
}

void UpgradeButton::SetPressable(bool pressable) {
  if (button) button->SetInteractable(pressable);
  if (auto* image = GetComponent<Platform::UiImage>())
    image->SetSprite(pressable ? EnabledSprite : DisabledSprite);
}

void UpgradeButton::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("requiredAmount", requiredAmount);
  visitor.Field("RequiredCurrencyText", RequiredCurrencyText);
  visitor.Field("button", button);
  visitor.Field("isMerge", isMerge);
  visitor.Field("ReasonText", ReasonText);
  visitor.Field("DisabledSprite", DisabledSprite);
  visitor.Field("EnabledSprite", EnabledSprite);
}
