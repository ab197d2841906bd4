#pragma once
// Persistent singleton base where the newest instance wins: each new instance of T survives scene
// loads and destroys every older one (at the end of the frame). Instances created in the same frame
// have the same time and leave each other alone. Main thread only.

#include <vector>

#include "core/singletons/detail/SingletonLookup.h"
#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace Korvane::Tools {

template <class T>
class KVPersistentHumbleSingleton : public Platform::Component {
 public:
  /// The instance: the one registered, else the first active T in the loaded scenes, else a new
  /// scene object carrying a new T. Null only when no engine is running.
  static T* Instance() { return detail::FindOrCreateInstance(_instance); }

  /// Game time (seconds) at which this object was created.
  float InitializationTime = 0.0f;

 protected:
  /// Makes this object persistent, destroys every strictly older instance, and registers this one
  /// when none is registered. Derived classes call it first.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    Platform::Engine& engine = GetSceneObject().GetEngine();
    InitializationTime = static_cast<float>(Platform::Time::GameTime());
    engine.DontDestroyOnLoad(GetSceneObject());
    std::vector<T*> others;
    engine.template FindObjectsOfType<T>(others);
    for (T* other : others) {
      if (other != self && other->InitializationTime < InitializationTime)
        engine.Destroy(other->GetSceneObject());
    }
    // An older instance just doomed stays registered until its destruction empties the reference.
    if (_instance.IsEmpty()) _instance.Reset(self);
  }

 private:
  static inline Platform::Ref<T> _instance;
};

}  // namespace Korvane::Tools
