/*
 * Ties the name of each framework tool component to its C++ type in the registry, so that files
 * can refer to components by name. Each entry carries a source folder and a one-line description,
 * and may list what the component needs beside it. The work is a single pass of independent
 * Register calls that keeps no state of its own.
 */
#include "tools/ToolsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/graphics/BarRenderer.h"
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

void RegisterToolsComponents(Platform::ComponentRegistry& registry) {
  // The template argument picks the type, while the string is what files write. Renaming the class
  // leaves the string alone, but changing the string breaks the files that already use it.
  registry.Register<KVFaceCamera>(
      "KVFaceCamera",
      {"tools/helpers", "Turns its object every frame to face the same way as the main camera."});
  registry.Register<KVImage>(
      "KVImage",
      {"tools/helpers", "Nothing of its own: the home of the colour flicker, so files may name it."});
  registry.Register<KVInput>(
      "KVInput",
      {"tools/input", "Nothing of its own: the home of the input layer's types, so files may name it."});
  registry.Register<KVOnScreenButton>(
      "KVOnScreenButton",
      {"tools/input", "An on-screen button that writes a virtual control (its control path)."});
  registry.Register<KVOnScreenStick>(
      "KVOnScreenStick", {"tools/input", "An on-screen stick that writes a virtual two-axis control."});
  // Pooling and the AI brain (actions and decisions register their own derived types).
  registry.Register<KVObjectPool>("KVObjectPool",
                                  {"tools/pooling", "The waiting pool that holds a pooler's unused clones."});
  registry.Register<KVSimpleObjectPooler>(
      "KVSimpleObjectPooler",
      {"tools/pooling", "Clones one template into a pool and hands out inactive clones."});
  registry.Register<KVPoolableObject>(
      "KVPoolableObject",
      {"tools/pooling",
       "An object that goes back to its pool instead of being destroyed, optionally after LifeTime."});
  // Only the brain is registered here. AIAction has a pure virtual PerformAction, so the base
  // itself could never be created from a file.
  registry.Register<AIBrain>("AIBrain", {"tools/ai",
                                         "The AI: named states whose actions run every pass and whose "
                                         "transitions' decisions pick the next state."});
  // The one entry with a need: it names the BarRenderer type, a label for messages, the place to
  // look for it and the JSON that describes such a component. A raw string keeps the quotes in
  // that JSON unescaped.
  registry.Register<KVHealthBar>("KVHealthBar",
                                 {"tools/health",
                                  "The health bar of the object it is a direct child of: a fill and a "
                                  "trailing buffer, drawn by its BarRenderer.",
                                  {{Platform::TypeIdOf<Platform::BarRenderer>(), "a BarRenderer",
                                    Platform::ComponentNeed::Place::Object, R"({"type": "BarRenderer"})"}}});
  registry.Register<KVHealthText>("KVHealthText",
                                  {"tools/health", "A text label showing a Health's hit points."});
}

}  // namespace Korvane::Tools
