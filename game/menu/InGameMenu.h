#pragma once
// InGameMenu: the currency label and the three upgrade buttons (add ball, speed, merge) with their
// prices. It refreshes the buttons and the label on every points change and the merge button on
// every possible change of merge availability.

#include <cstdint>

#include "core/events/EventRegister.h"
#include "core/events/GamePointsEvent.h"
#include "game/events/CheckMergeEvent.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class UpgradeButton;
namespace Platform {
class TextLabel;
}

class InGameMenu : public Platform::Component,
                   public Korvane::Tools::KVEventListener<Korvane::Engine::GamePointsEvent>,
                   public Korvane::Tools::KVEventListener<CheckMergeEvent> {
 public:
  Platform::Ref<UpgradeButton> addBallButton;
  Platform::Ref<UpgradeButton> speedButton;
  Platform::Ref<UpgradeButton> mergeButton;
  Platform::Ref<Platform::TextLabel> totalCurrencyText;

  /// First fill of the prices, the button states and the currency label.
  void Initialization();
  /// Click handlers of the three buttons: buy, then show the new price and whether the balance
  /// covers it.
  void AddBall();
  void SpeedUp();
  void Merge();
  /// Refreshes the three buttons and the currency label.
  void OnKVEvent(Korvane::Engine::GamePointsEvent pointsEvent) override;
  /// Refreshes the merge button.
  void OnKVEvent(CheckMergeEvent checkMergeEvent) override;
  /// Refreshes the three buttons against the current currency.
  void IntimateCurrencyChanged();
  /// Shows the currency.
  void UpdateCurrencyUi();

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override { Initialization(); }

 private:
  // Binds (or unbinds) the three buttons' clicks to the handlers above.
  void BindClicks(bool bind);
  // The bought button's new price, and its pressable state against that price.
  void ShowNewPrice(UpgradeButton* button, std::int32_t price);
  static std::int32_t Currency();
};
