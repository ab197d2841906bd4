#pragma once
// Autoplayer: a player for headless runs, demos and soak tests. Now and then it taps the field, and
// whenever the menu lets it, it buys: the merge whenever its button is pressable, else the cheapest
// pressable upgrade (add ball before speed at equal prices).
//
// It acts only as a player would. A purchase is a pointer press queued on the input system at the
// button's screen position and its release one frame later; the user interface turns the pair into a
// click, and the menu's click handler buys. A tap is a press and release on the field, away from the
// menu, which the input system turns into the "Tap" action. Nothing here calls the upgrade code; the
// menu is only read (which buttons are pressable, their prices and screen rectangles), as a player
// reads the screen. It needs the engine's user-interface and input systems (it adds neither).

#include <array>
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

class UpgradeButton;
class InGameMenu;
namespace Platform {
class UiSystem;
class InputSystem;
}  // namespace Platform

class Autoplayer : public Platform::Component {
 public:
  /// The menu's buttons, in the menu's order.
  enum class Choice : std::int32_t { AddBall = 0, Speed = 1, Merge = 2 };

  /// Game seconds between taps on the field; 0 or less: no taps.
  float TapInterval = 2.5f;
  /// Game seconds between looks at the menu (also the pause after each press).
  float DecisionInterval = 0.25f;
  /// Whether it buys at all.
  bool Buys = true;
  /// Pointer id of its finger (touches take ids from 1 up).
  int PointerId = 1;

  /// What it has done so far.
  struct Tally {
    int taps = 0;
    /// Presses released on each button (a press the button refused still counts here).
    std::array<int, 3> presses{};
    /// Clicks the buttons reported, each a purchase made through the menu.
    std::array<int, 3> clicks{};
  };
  const Tally& GetTally() const { return _tally; }

  /// The choice it would press now, or -1 when no button is pressable (reads the menu only).
  int ChooseNow() const;
  /// Screen position (pixels, origin bottom-left) where it taps the field.
  Platform::Vector2 FieldPoint() const { return _fieldPoint; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  UpgradeButton* Button(Choice choice) const;
  // Centre of the button on screen, when a press there reaches the button (nothing covers it).
  bool PressPoint(const UpgradeButton& button, Platform::Vector2& out) const;
  void PickFieldPoint();
  void Press(Platform::Vector2 position);
  void Release(Platform::Vector2 position);
  void WatchClicks(bool watch);

  Platform::Ref<InGameMenu> _menu;
  std::array<Platform::Ref<UpgradeButton>, 3> _watched;
  std::array<int, 3> _clickTokens{};
  Tally _tally;
  Platform::Vector2 _fieldPoint{360.0f, 900.0f};
  bool _fieldPointChosen = false;
  // A press waiting for its release.
  bool _pressing = false;
  int _pressChoice = -1;
  Platform::Vector2 _pressPosition;
  double _nextTap = 0.0;
  double _nextDecision = 0.0;
  bool _warnedNoUi = false;
};
