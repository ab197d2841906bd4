/*
 * Makes the physics components and the layer settings available to scene data. It registers each
 * component type under the name data files use, then two callbacks for the "layers" setting: one
 * applies the named file to the shared layer table, the other only looks up names so that masks
 * can be resolved.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/data/AssetLibrary.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereShape.h"

namespace Platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<PhysicsBody>("PhysicsBody", {"platform/physics",
                                                 "Moves its object under physics (dynamic, kinematic or "
                                                 "static) with the shapes on it and its children."});
  registry.Register<BoxShape>(
      "BoxShape", {"platform/physics", "A box collision shape (a trigger volume when isTrigger is set)."});
  registry.Register<SphereShape>("SphereShape", {"platform/physics", "A sphere collision shape."});
  registry.Register<CapsuleShape>("CapsuleShape",
                                  {"platform/physics", "A capsule collision shape along one local axis."});
  registry.Register<CharacterMover>(
      "CharacterMover",
      {"platform/physics",
       "Moves its object as an upright capsule that slides along walls, climbs steps and walks up slopes."});
  // A scene's "layers": "<name>" sets the layer names and collision matrix from layers/<name>.json.
  registry.RegisterSceneSetting("layers", [](const std::string& name, AssetLibrary& assets) {
    // A scene value of "arena" reads layers/arena.json under the asset root. The result is not
    // needed here: on failure the call has already logged the reason and left the table unchanged.
    Layers::ApplySettingsFile(assets.GetRoot() / "layers" / (name + ".json"), "layers/" + name + ".json");
  });
  // Layer masks named in a scene and its templates use the names of the table the scene names.
  registry.SetLayerNamesSource(
      "layers",
      [](const std::string* name, AssetLibrary& assets) -> std::optional<ComponentRegistry::LayerNames> {
        // With no layer file named, masks are resolved against the table in force now.
        if (name == nullptr) return Layers::Names();
        // Reads the names without applying the file, so resolving masks does not disturb the
        // current table or its matrix. The result is empty when the file cannot be read or holds
        // no JSON object.
        return Layers::NamesInFile(assets.GetRoot() / "layers" / (*name + ".json"));
      });
}

}  // namespace Platform
