#include "game/menu/InGameMenu.h"

#include <string>

#include "game/data/GameDataManager.h"
#include "game/detail/NumberText.h"
#include "game/menu/UpgradeButton.h"
#include "game/upgrades/UpgradeManager.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

using Korvane::Engine::GamePointsEvent;
using Korvane::Tools::EventRegister;

std::int32_t InGameMenu::Currency() {
  return GameDataManager::Instance()->PlayerData.currency;
}

void InGameMenu::OnEnable() {
  // After the game manager's subscription (it comes first in the scene), so on every points event
  // the currency read here is the one it has just written.
  EventRegister::KVEventStartListening<GamePointsEvent>(this);
  EventRegister::KVEventStartListening<CheckMergeEvent>(this);
  BindClicks(true);
}

void InGameMenu::OnDisable() {
  EventRegister::KVEventStopListening<GamePointsEvent>(this);
  EventRegister::KVEventStopListening<CheckMergeEvent>(this);
  BindClicks(false);
}

void InGameMenu::BindClicks(bool bind) {
  struct Binding {
    UpgradeButton* button;
    void (InGameMenu::*handler)();
  };
  const Binding bindings[] = {
      {addBallButton.Get(), &InGameMenu::AddBall},
      {speedButton.Get(), &InGameMenu::SpeedUp},
      {mergeButton.Get(), &InGameMenu::Merge},
  };
  for (const Binding& b : bindings) {
    // The button component itself, not the UpgradeButton's field: that one is filled in the
    // button's own creation step, which may come after this menu's.
    auto* uiButton = b.button != nullptr ? b.button->GetComponent<Platform::UiButton>() : nullptr;
    if (uiButton == nullptr) continue;
    if (bind) {
      uiButton->onClick.Add(this, b.handler);
    } else {
      uiButton->onClick.Remove(this, b.handler);
    }
  }
}

void InGameMenu::Initialization() {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  if (addBallButton) addBallButton->SetRequiredAmount(upgrades->NextAddBallValue);
  if (speedButton) speedButton->SetRequiredAmount(upgrades->NextSpeedUpValue);
  if (mergeButton) mergeButton->SetRequiredAmount(upgrades->NextMergeValue);
  IntimateCurrencyChanged();
  UpdateCurrencyUi();
}

void InGameMenu::AddBall() {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  upgrades->OnAddBallButtonClick();
  ShowNewPrice(addBallButton.Get(), upgrades->NextAddBallValue);
}

void InGameMenu::SpeedUp() {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  upgrades->OnSpeedUpButtonClick();
  ShowNewPrice(speedButton.Get(), upgrades->NextSpeedUpValue);
}

void InGameMenu::Merge() {
  UpgradeManager* upgrades = UpgradeManager::Instance();
  upgrades->OnMergeButtonClick();
  ShowNewPrice(mergeButton.Get(), upgrades->NextMergeValue);
}

void InGameMenu::ShowNewPrice(UpgradeButton* button, std::int32_t price) {
  if (button == nullptr) return;
  button->SetRequiredAmount(price);
  // The purchase's own points event judged this button against the price just paid. Judged again
  // against the new one, so a second click cannot buy what the balance no longer covers.
  button->OnCurrencyChanged(Currency());
}

void InGameMenu::OnKVEvent(GamePointsEvent) {
  IntimateCurrencyChanged();
  UpdateCurrencyUi();
}

void InGameMenu::OnKVEvent(CheckMergeEvent) {
  if (mergeButton) mergeButton->OnCurrencyChanged(Currency());
}

void InGameMenu::IntimateCurrencyChanged() {
  const std::int32_t currency = Currency();
  if (addBallButton) addBallButton->OnCurrencyChanged(currency);
  if (speedButton) speedButton->OnCurrencyChanged(currency);
  if (mergeButton) mergeButton->OnCurrencyChanged(currency);
}

void InGameMenu::UpdateCurrencyUi() {
  if (totalCurrencyText) totalCurrencyText->SetText(GameDetail::ShortNumber(Currency()));
}

void InGameMenu::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("addBallButton", addBallButton);
  visitor.Field("speedButton", speedButton);
  visitor.Field("mergeButton", mergeButton);
  visitor.Field("totalCurrencyText", totalCurrencyText);
}
