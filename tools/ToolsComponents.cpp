/*
 * Ties each concrete tool component type to the string key under which the registry knows it, one
 * Register call per type, on the registry the caller passes in.
 */
#include "tools/ToolsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "tools/ai/AIBrain.h"
#include "tools/health/KVHealthBar.h"
#include "tools/health/KVHealthText.h"
#include "tools/helpers/KVFaceCamera.h"
#include "tools/helpers/KVImage.h"
#include "tools/input/KVInput.h"
#include "tools/input/KVOnScreenButton.h"
#include "tools/input/KVOnScreenStick.h"
#include "tools/pooling/KVObjectPool.h"
#include "tools/pooling/KVPoolableObject.h"
#include "tools/pooling/KVSimpleObjectPooler.h"

namespace Korvane::Tools {

// The keys repeat the class names letter for letter as plain strings, so renaming a class leaves
// its key unchanged until the string is edited too. AIAction and AIDecision have pure virtual
// methods and cannot be instantiated, so they have no key here.
void RegisterToolsComponents(Platform::ComponentRegistry& registry) {
  registry.Register<KVFaceCamera>("KVFaceCamera");
  registry.Register<KVImage>("KVImage");
  registry.Register<KVInput>("KVInput");
  registry.Register<KVOnScreenButton>("KVOnScreenButton");
  registry.Register<KVOnScreenStick>("KVOnScreenStick");
  // Pooling and the AI brain (actions and decisions register their own derived types).
  registry.Register<KVObjectPool>("KVObjectPool");
  registry.Register<KVSimpleObjectPooler>("KVSimpleObjectPooler");
  registry.Register<KVPoolableObject>("KVPoolableObject");
  registry.Register<AIBrain>("AIBrain");
  registry.Register<KVHealthBar>("KVHealthBar");
  registry.Register<KVHealthText>("KVHealthText");
}

}  // namespace Korvane::Tools
