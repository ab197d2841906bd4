/*
 * Makes the arena's components known to an engine by name. Install fetches the registry that goes
 * with the engine and hands it to RegisterArenaComponents, which adds each type with its group and
 * a one-line description. This has to happen before a scene that names these types is loaded.
 */
#include "arena/ArenaComponents.h"

#include "arena/ArenaAutoplayer.h"
#include "arena/ArenaCamera.h"
#include "arena/ArenaPickup.h"
#include "arena/ArenaReferee.h"
#include "arena/HealthFeedback.h"
#include "engine/health/Health.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/scene/Engine.h"

namespace Arena {

void RegisterArenaComponents(Platform::ComponentRegistry& registry) {
  registry.Register<ArenaReferee>("ArenaReferee",
                                  {"arena",
                                   "The arena's rules: spawns the player and waves of enemies from "
                                   "templates, keeps the score and declares the result."});
  // The one entry that also states a need: a Health, given by type id, by a readable name, by
  // place and as JSON text that names the same type.
  registry.Register<HealthFeedback>("HealthFeedback",
                                    {"arena",
                                     "Plays a feedback set when its Health is hit and another when it dies.",
                                     {{Platform::TypeIdOf<Korvane::Engine::Health>(), "a Health",
                                       Platform::ComponentNeed::Place::Object, R"({"type": "Health"})"}}});
  registry.Register<ArenaAutoplayer>(
      "ArenaAutoplayer", {"arena", "A scripted arena player for headless runs, demos and tests."});
  registry.Register<ArenaCamera>(
      "ArenaCamera",
      {"arena", "Follows the player along x when the arena is wider than the view, never past its edges."});
  registry.Register<ArenaPickup>(
      "ArenaPickup", {"arena", "A health pack: heals the player who touches its trigger, then leaves play."});
}

void Install(Platform::Engine& engine) {
  RegisterArenaComponents(Platform::GetRegistry(engine));
}

}  // namespace Arena
