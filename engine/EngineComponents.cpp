#include "engine/EngineComponents.h"

#include "engine/game/GameManager.h"
#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "engine/input/InputManager.h"
#include "platform/data/ComponentRegistry.h"

namespace Korvane::Engine {

void RegisterEngineComponents(Platform::ComponentRegistry& registry) {
  registry.Register<Health>("Health");
  registry.Register<DamageOnTouch>("DamageOnTouch");
  registry.Register<GameManager>("GameManager");
  registry.Register<InputManager>("InputManager");
}

}  // namespace Korvane::Engine
