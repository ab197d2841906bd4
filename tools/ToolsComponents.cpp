#include "tools/ToolsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "tools/helpers/KVFaceCamera.h"
#include "tools/helpers/KVImage.h"

namespace Korvane::Tools {

void RegisterToolsComponents(Platform::ComponentRegistry& registry) {
  registry.Register<KVFaceCamera>("KVFaceCamera");
  registry.Register<KVImage>("KVImage");
}

}  // namespace Korvane::Tools
