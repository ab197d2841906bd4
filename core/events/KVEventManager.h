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
    detail::SubscriberList<T>::instance.Add(listener);
  }

  /// Unsubscribes `listener` from T (its first occurrence); silently does nothing when it is not
  /// subscribed. The list keeps its capacity, so subscribing again allocates nothing.
  template <class T>
  static void RemoveListener(KVEventListener<T>* listener) {
    detail::SubscriberList<T>::instance.Remove(listener);
  }

  /// Delivers `newEvent` at once to every subscriber of T, in order, each receiving its own copy and
  /// allocating nothing. Every listener still subscribed when its turn comes gets the event exactly
  /// once, whatever the others do meanwhile: one subscribed during the delivery is called in it too
  /// (at the end of the order), one unsubscribed before its turn is not called, and one that
  /// unsubscribes and subscribes again is not called a second time. Nested deliveries of T run at
  /// once, depth first, and follow the same rule each.
  template <class T>
  static void TriggerEvent(T newEvent) {
    detail::SubscriberList<T>::instance.Deliver(newEvent);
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
