#include "arena/ArenaComponents.h"

#include "arena/ArenaAutoplayer.h"
#include "arena/ArenaReferee.h"
#include "arena/HealthFeedback.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/scene/Engine.h"

namespace Arena {

void RegisterArenaComponents(Platform::ComponentRegistry& registry) {
  registry.Register<ArenaReferee>("ArenaReferee");
  registry.Register<HealthFeedback>("HealthFeedback");
  registry.Register<ArenaAutoplayer>("ArenaAutoplayer");
}

void Install(Platform::Engine& engine) {
  RegisterArenaComponents(Platform::GetRegistry(engine));
}

}  // namespace Arena
