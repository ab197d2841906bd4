#pragma once
// Listener interfaces of the event bus.

namespace Korvane::Tools {

/// Marker base through which the bus identifies a subscriber. Virtual in every KVEventListener, so an
/// object listening to several record types has exactly one identity.
class KVEventListenerBase {
 public:
  virtual ~KVEventListenerBase() = default;

 protected:
  KVEventListenerBase() = default;
  KVEventListenerBase(const KVEventListenerBase&) = default;
  KVEventListenerBase& operator=(const KVEventListenerBase&) = default;
};

/// Implemented once per record type T a class listens to; receives a copy of every raised T.
template <class T>
class KVEventListener : public virtual KVEventListenerBase {
 public:
  /// Called synchronously by KVEventManager::TriggerEvent with the listener's own copy of the record.
  virtual void OnKVEvent(T eventType) = 0;
};

}  // namespace Korvane::Tools
