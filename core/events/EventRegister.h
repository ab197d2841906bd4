#pragma once
// Subscription helpers named from the listener's side.

#include "core/events/KVEventManager.h"

namespace Korvane::Tools {

/// Convenience forms taking the listener first, so a listener names only the record type:
/// `EventRegister::KVEventStartListening<GameEvent>(this)`.
class EventRegister {
 public:
  EventRegister() = delete;

  /// KVEventManager::AddListener of T with `caller`.
  template <class T>
  static void KVEventStartListening(KVEventListener<T>* caller) {
    KVEventManager::AddListener<T>(caller);
  }
  /// KVEventManager::RemoveListener of T with `caller`.
  template <class T>
  static void KVEventStopListening(KVEventListener<T>* caller) {
    KVEventManager::RemoveListener<T>(caller);
  }
};

}  // namespace Korvane::Tools
