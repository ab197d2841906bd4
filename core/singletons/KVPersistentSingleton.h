#pragma once
// Persistent singleton base: the first instance of T wins and survives scene loads; every later one
// destroys its own scene object (at the end of the frame). Derived classes whose creation work must
// run once call the base OnCreate, then stop unless IsTheInstance(). Main thread only.

#include "core/singletons/detail/SingletonLookup.h"
#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"

namespace Korvane::Tools {

template <class T>
class KVPersistentSingleton : public Platform::Component {
 public:
  /// The instance: the one registered, else the first active T in the loaded scenes, else a new
  /// scene object carrying a new T. Null only when no engine is running.
  static T* Instance() { return detail::FindOrCreateInstance(_instance); }

 protected:
  /// Registers this object and makes it persistent when there is no instance yet; destroys this
  /// object's scene object when another instance exists. Derived classes call it first.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    T* current = _instance.Get();
    if (current == nullptr) {
      _instance.Reset(self);
      MakePersistent();
    } else if (current != self) {
      GetSceneObject().GetEngine().Destroy(GetSceneObject());
    } else if (!_enabled) {
      // Instance() found this object before its own OnCreate ran (another component asked for it
      // earlier in the same load): it is the instance, so it must persist like one.
      MakePersistent();
    }
  }

  /// True when this object is the registered instance.
  bool IsTheInstance() const { return _instance.Get() == static_cast<const T*>(this); }

  /// Set once this object has become the instance.
  bool _enabled = false;

 private:
  void MakePersistent() {
    GetSceneObject().GetEngine().DontDestroyOnLoad(GetSceneObject());
    _enabled = true;
  }

  static inline Platform::Ref<T> _instance;
};

}  // namespace Korvane::Tools
