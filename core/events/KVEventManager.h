#pragma once
// The process-wide event bus: synchronous publish/subscribe keyed by the type of the event record.
// Subscribers of a type are called in subscription order; the bus holds plain pointers and owns none
// of them, so every listener unsubscribes before it is destroyed (components do it when disabled).
// Main thread only.

#include <cstddef>

#include "core/events/KVEventListener.h"
#include "core/events/detail/SubscriberList.h"

namespace Korvane::Tools {

/// Run-time identity of an event record type; every distinct template instantiation has its own.
using KVEventTypeId = const detail::SubscriberListBase*;

/// The key of record type T.
template <class T>
KVEventTypeId KVEventTypeOf() {
  return &detail::SubscriberList<T>::instance;
}

class KVEventManager {
 public:
  KVEventManager() = delete;

  /// Subscribes `listener` to T at the end of the order. A second subscription of the same object is
  /// ignored (it keeps its first position); a null listener is ignored.
  template <class T>
  static void AddListener(KVEventListener<T>* listener) {
    if (listener == nullptr) return;
    auto& items = detail::SubscriberList<T>::instance.Items();
    for (KVEventListener<T>* item : items) {
      if (item == listener) return;
    }
    items.push_back(listener);
  }

  /// Unsubscribes `listener` from T (its first occurrence); silently does nothing when it is not
  /// subscribed. The list keeps its capacity, so subscribing again allocates nothing.
  template <class T>
  static void RemoveListener(KVEventListener<T>* listener) {
    auto& items = detail::SubscriberList<T>::instance.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == listener) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  /// Delivers `newEvent` at once to every subscriber of T, each receiving its own copy. The list is
  /// walked in place and its length re-read at every step: a subscriber added during the walk is
  /// called in the same walk, and one removed during it shifts the later ones down by one place.
  template <class T>
  static void TriggerEvent(T newEvent) {
    auto& items = detail::SubscriberList<T>::instance.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      items[i]->OnKVEvent(newEvent);
    }
  }

  /// Whether `receiver` is subscribed to the record type `type` (false when the type has no entry).
  static bool SubscriptionExists(KVEventTypeId type, const KVEventListenerBase* receiver) {
    return type != nullptr && type->Contains(receiver);
  }

  /// Typed form of SubscriptionExists.
  template <class T>
  static bool SubscriptionExists(const KVEventListenerBase* receiver) {
    return detail::SubscriberList<T>::instance.Contains(receiver);
  }

  /// Number of subscribers of T now (0 when the type has no entry).
  template <class T>
  static std::size_t SubscriberCount() {
    return detail::SubscriberList<T>::instance.Size();
  }
};

}  // namespace Korvane::Tools
