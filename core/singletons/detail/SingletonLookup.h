#pragma once
// The look-up shared by the three singleton bases.

#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"

namespace Korvane::Tools::detail {

/// Returns `instance` when alive; otherwise stores and returns the first active T in the loaded
/// scenes, or else a T added to a new scene object with the default name (its OnCreate runs inside
/// AddComponent, so it registers itself first). Null only when no engine is running.
template <class T>
T* FindOrCreateInstance(Platform::Ref<T>& instance) {
  if (T* current = instance.Get()) return current;
  Platform::Engine* engine = Platform::Engine::Current();
  if (engine == nullptr) return nullptr;
  instance.Reset(engine->template FindFirstObjectOfType<T>());
  if (instance.IsEmpty()) {
    T& created = engine->CreateSceneObject().template AddComponent<T>();
    instance.Reset(&created);
  }
  return instance.Get();
}

}  // namespace Korvane::Tools::detail
