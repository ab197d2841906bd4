/*
 * Builds the input actions at creation, announces the control mode at start and advances the
 * action states late in each frame. ActionList owns the actions, and the tap pointer merely refers
 * into it. Starting and cancelling happen elsewhere; the late step here turns those short-lived
 * states into lasting ones.
 */
#include "engine/input/InputManager.h"

#include <array>

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"

namespace Korvane::Engine {

using Tools::KVInput;

void InputManager::OnCreate() {
  KVSingleton<InputManager>::OnCreate();
  if (_playerInput.IsEmpty()) _playerInput.Reset(GetComponent<Platform::PlayerInput>());
  // A derived class that fills ActionList before calling this keeps its own actions; it must then
  // set the tap action and register them itself.
  if (!ActionList.has_value() || ActionList->empty()) InitializeActions();
}

void InputManager::OnStart() {
  ControlsModeDetection();
}

void InputManager::ControlsModeDetection() {
  // Listeners may get several events in a row and should act on the last: with AutoMobileDetection
  // on and ForcedMode Desktop they receive Desktop, Mobile, Desktop.
  ControlsModeEvent::Trigger(InputModes::Desktop);
  _isMobile = false;
  // Detection does not test the device: the game is built for phones.
  if (AutoMobileDetection) {
    ControlsModeEvent::Trigger(InputModes::Mobile);
    _isMobile = true;
  }
  if (ForcedMode == InputModes::Mobile) {
    ControlsModeEvent::Trigger(InputModes::Mobile);
    _isMobile = true;
  }
  if (ForcedMode == InputModes::Desktop) {
    ControlsModeEvent::Trigger(InputModes::Desktop);
    _isMobile = false;
  }
}

void InputManager::InitializeActions() {
  Platform::Log::Information("INITAC");
  ActionList.emplace();
  auto tap = std::make_unique<KVInputAction>(_playerInput.Get(), "Tap", KVInput::ActionType::Button);
  // Taken before the move empties the local pointer. It stays valid when the vector grows, because
  // the action itself does not move.
  _tapAction = tap.get();
  ActionList->push_back(std::move(tap));
  for (const auto& action : *ActionList) action->RegisterAction();
}

void InputManager::OnLateFrame() {
  ProcessActionStates();
}

void InputManager::ProcessActionStates() {
  if (!ActionList.has_value()) return;
  for (const auto& action : *ActionList) {
    auto& state = action->State();
    // Code that runs earlier in the frame can still see Started. Performed is left alone here, so
    // a held action keeps it until it is cancelled.
    if (state.CurrentState() == KVInput::InputActionStates::Started)
      state.ChangeState(KVInput::InputActionStates::Performed);
    if (state.CurrentState() == KVInput::InputActionStates::Canceled)
      state.ChangeState(KVInput::InputActionStates::Off);
  }
}

void InputManager::OnDestroy() {
  if (!ActionList.has_value()) return;
  for (const auto& action : *ActionList) {
    // Unregistering comes first, then the subscribers are dropped, so they are not called on
    // behalf of a destroyed manager.
    action->DeRegisterAction();
    action->OnActionStarted.Clear();
    action->OnActionPerformed.Clear();
    action->OnActionCanceled.Clear();
  }
}

void InputManager::Describe(Platform::FieldVisitor& v) {
  KVSingleton<InputManager>::Describe(v);
  static constexpr std::array<Platform::EnumEntry, 3> modes = {{
      {"None", static_cast<int>(InputModes::None)},
      {"Mobile", static_cast<int>(InputModes::Mobile)},
      {"Desktop", static_cast<int>(InputModes::Desktop)},
  }};
  v.Field("AutoMobileDetection", AutoMobileDetection,
          {.description = "pick the mobile controls mode on touch devices"});
  v.Enum("ForcedMode", ForcedMode, modes,
         {.description = "Mobile or Desktop overrides the detected mode; None leaves it"});
  v.Field("_playerInput", _playerInput,
          {.description = "the input component to read (the one on this object when empty)"});
}

}  // namespace Korvane::Engine
