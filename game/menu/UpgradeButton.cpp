#include "game/menu/UpgradeButton.h"

#include <string>

#include "game/balls/BallsManager.h"
#include "game/detail/NumberText.h"
#include "platform/data/FieldVisitor.h"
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
  if (currentBalance < requiredAmount) {
    SetPressable(false);
  } else if (isMerge && !BallsManager::Instance()->CanWeMerge()) {
    SetPressable(false);
  } else {
    SetPressable(true);
  }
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
  visitor.Field("DisabledSprite", DisabledSprite);
  visitor.Field("EnabledSprite", EnabledSprite);
}
