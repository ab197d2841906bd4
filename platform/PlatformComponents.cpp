/*
 * Fills a component registry with the engine layer's types, so that data files can name them.
 * Asset readers come first, then each component with the name it goes by in data, its source
 * folder and a one-line description. UI and physics types are added by their own functions, called
 * from here with the same registry. The function keeps no state of its own; all it does ends up in
 * the registry passed in.
 */
#include "platform/PlatformComponents.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundList.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/graphics/BarRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraFit.h"
#include "platform/graphics/MaterialReader.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/SpriteReader.h"
#include "platform/ui/UiComponents.h"

namespace Platform {

// One line per type; a folder with many types (UI, physics) registers them through its own call.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  // Readers of the asset kinds fields may hold, besides the built-in templates and data assets.
  registry.RegisterAssetReader(std::make_unique<MaterialReader>());
  registry.RegisterAssetReader(std::make_unique<SpriteReader>());
  // The string is the key for this type in data files, apart from the C++ class name: renaming the
  // class may leave it alone, while changing the string breaks files that use it.
  registry.Register<MeshRenderer>(
      "MeshRenderer",
      {"platform/graphics", "Draws a built-in mesh (cube, sphere, quad) of unit size with a material."});
  registry.Register<BarRenderer>(
      "BarRenderer",
      {"platform/graphics",
       "A filled bar of 1 x 1 unit before scaling: the back, a trailing marker and the fill."});
  registry.Register<Camera>("Camera", {"platform/graphics",
                                       "Where the scene is seen from, perspective or orthographic; tag its "
                                       "object MainCamera to make it the main camera."});
  // The third entry states a need: CameraFit requires a Camera on its own object. The JSON beside
  // it spells the type as registered above, so the two strings must change together.
  registry.Register<CameraFit>(
      "CameraFit",
      {"platform/graphics",
       "Keeps a rectangle of the world in view inside the part of the screen the interface leaves free.",
       {{Platform::TypeIdOf<Camera>(), "a Camera", Platform::ComponentNeed::Place::Object,
         R"({"type": "Camera"})"}}});
  registry.Register<Animator>(
      "Animator",
      {"platform/animation", "An animation controller's named parameters (float, int, bool, trigger)."});
  RegisterUiComponents(registry);
  registry.Register<PlayerInput>(
      "PlayerInput", {"platform/input", "Holds a player's input actions, built from the input settings."});
  registry.Register<FeedbackSet>(
      "FeedbackSet",
      {"platform/feedback",
       "An ordered list of effects (texts, bursts, sounds, shakes) played on demand at a position."});
  registry.Register<AudioSource>("AudioSource", {"platform/audio", "Plays sound clips on the audio device."});
  // SoundList is a data asset, not a component, so it goes through its own call and carries no
  // folder or description.
  registry.RegisterDataAsset<SoundList>("SoundList");
  RegisterPhysicsComponents(registry);
}

}  // namespace Platform
