#include "engine/EngineComponents.h"

#include "engine/health/DamageOnTouch.h"
#include "engine/health/Health.h"
#include "platform/data/ComponentRegistry.h"

namespace Korvane::Engine {

void RegisterEngineComponents(Platform::ComponentRegistry& registry) {
  registry.Register<Health>("Health");
  registry.Register<DamageOnTouch>("DamageOnTouch");
}

}  // namespace Korvane::Engine
