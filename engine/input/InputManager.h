#pragma once
// InputManager: the scene singleton that builds the game's input actions (the "Tap" action),
// moves every action's state on after each frame, and decides and announces the control mode
// (mobile or desktop) on the event bus.

#include <memory>
#include <optional>
#include <vector>

#include "core/events/ControlsModeEvent.h"
#include "core/singletons/KVSingleton.h"
#include "platform/core/Ref.h"
#include "platform/input/PlayerInput.h"
#include "tools/input/KVInput.h"

namespace Korvane::Engine {

class InputManager : public Tools::KVSingleton<InputManager> {
 public:
  /// None 0, Mobile 1, Desktop 2 (the record's enumeration, named here as the manager's own).
  using InputModes = Korvane::Engine::InputModes;
  using KVInputAction = Tools::KVInput::KVInputAction;

  /// When set, mode detection selects mobile mode.
  bool AutoMobileDetection = true;
  /// Mobile or Desktop override the detected mode; None leaves it.
  InputModes ForcedMode = InputModes::None;

  /// Result of the last mode detection.
  bool IsMobile() const { return _isMobile; }
  /// The "Tap" action, built by InitializeActions; nullptr before.
  KVInputAction* TapAction() const { return _tapAction; }

  /// Decides the mode and announces it: Desktop first, then Mobile when AutoMobileDetection,
  /// then the forced mode, if any. The last event carries the effective mode.
  virtual void ControlsModeDetection();
  /// After a frame: Started becomes Performed, then Canceled becomes Off, for every action.
  virtual void ProcessActionStates();

  void Describe(Platform::FieldVisitor& v) override;

 protected:
  /// Becomes the instance, takes the player input of its object when none is set, and builds the
  /// actions unless ActionList already holds some. A missing "Tap" action throws from here.
  void OnCreate() override;
  void OnStart() override;
  /// Logs "INITAC", builds ActionList with TapAction and registers every action in order.
  virtual void InitializeActions();
  void OnLateFrame() override;
  void OnFrame() override {}
  /// Unregisters every action and clears its subscribers.
  void OnDestroy() override;

  void SetIsMobile(bool value) { _isMobile = value; }
  void SetTapAction(KVInputAction* action) { _tapAction = action; }

  /// Every action the manager drives, in the order built; empty optional until built.
  std::optional<std::vector<std::unique_ptr<KVInputAction>>> ActionList;
  Platform::Ref<Platform::PlayerInput> _playerInput;

 private:
  bool _isMobile = false;
  KVInputAction* _tapAction = nullptr;
};

}  // namespace Korvane::Engine
