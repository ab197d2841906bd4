#include "game/input/FieldPress.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace FieldPress {

bool IsOnField(Platform::Engine& engine) {
  auto* input = engine.GetSubsystem<Platform::InputSystem>();
  auto* ui = engine.GetSubsystem<Platform::UiSystem>();
  if (input == nullptr || ui == nullptr) return true;
  // The action starts while its press is delivered, before the user interface has seen it; the
  // pointer position is already the press's.
  return !ui->IsPointerOverUi(input->PointerPosition());
}

}  // namespace FieldPress
