/*
 * Forwards reads to the input system that is current at the moment of the call. Nothing is kept
 * between calls, so a change of the current system shows at the next read, and without one the
 * caller gets the neutral value, not a null access.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace Platform::Input {

float GetAxis(std::string_view name) {
  InputSystem* input = InputSystem::Current();
  return input != nullptr ? input->GetAxis(name) : 0.0f;
}

float GetAxisRaw(std::string_view name) {
  return GetAxis(name);
}

bool GetKey(Key key) {
  InputSystem* input = InputSystem::Current();
  return input != nullptr && input->IsKeyDown(key);
}

bool GetKeyDown(Key key) {
  InputSystem* input = InputSystem::Current();
  return input != nullptr && input->WasKeyPressedThisFrame(key);
}

bool GetKeyUp(Key key) {
  InputSystem* input = InputSystem::Current();
  return input != nullptr && input->WasKeyReleasedThisFrame(key);
}

Vector2 PointerPosition() {
  InputSystem* input = InputSystem::Current();
  return input != nullptr ? input->PointerPosition() : Vector2{};
}

}  // namespace Platform::Input
