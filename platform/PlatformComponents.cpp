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
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<BarRenderer>("BarRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<CameraFit>("CameraFit");
  registry.Register<Animator>("Animator");
  RegisterUiComponents(registry);
  registry.Register<PlayerInput>("PlayerInput");
  registry.Register<FeedbackSet>("FeedbackSet");
  registry.Register<AudioSource>("AudioSource");
  registry.RegisterDataAsset<SoundList>("SoundList");
  RegisterPhysicsComponents(registry);
}

}  // namespace Platform
