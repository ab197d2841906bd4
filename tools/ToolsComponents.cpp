#include "tools/ToolsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "tools/helpers/KVFaceCamera.h"
#include "tools/helpers/KVImage.h"
#include "tools/input/KVInput.h"
#include "tools/input/KVOnScreenButton.h"
#include "tools/input/KVOnScreenStick.h"

namespace Korvane::Tools {

void RegisterToolsComponents(Platform::ComponentRegistry& registry) {
  registry.Register<KVFaceCamera>("KVFaceCamera");
  registry.Register<KVImage>("KVImage");
  registry.Register<KVInput>("KVInput");
  registry.Register<KVOnScreenButton>("KVOnScreenButton");
  registry.Register<KVOnScreenStick>("KVOnScreenStick");
}

}  // namespace Korvane::Tools
