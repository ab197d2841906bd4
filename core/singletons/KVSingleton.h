#pragma once
// Scene-local singleton base: the most recently created instance of T is the one returned; older ones
// stay alive; the instance is unloaded with its scene. Derive as `class AudioManager : public
// KVSingleton<AudioManager>`. Main thread only.

#include "core/singletons/detail/SingletonLookup.h"
#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"

namespace Korvane::Tools {

template <class T>
class KVSingleton : public Platform::Component {
 public:
  /// The instance: the one registered, else the first active T in the loaded scenes, else a new
  /// scene object carrying a new T. Null only when no engine is running.
  static T* Instance() { return detail::FindOrCreateInstance(_instance); }

  /// True when no live instance is registered. Neither searches nor creates.
  static bool IsNull() { return _instance.IsEmpty(); }

 protected:
  /// Registers this object as the instance, unconditionally. Derived classes call it first.
  void OnCreate() override { _instance.Reset(static_cast<T*>(this)); }

 private:
  // Empties by itself when the instance is destroyed (with its scene, typically).
  static inline Platform::Ref<T> _instance;
};

}  // namespace Korvane::Tools
