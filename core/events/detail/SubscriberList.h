#pragma once
// Per-record-type subscriber storage of the event bus. One static list per record type T: its address
// is the type's key, so raising an event needs no map look-up and no type hashing.

#include <cstddef>
#include <vector>

#include "core/events/KVEventListener.h"

namespace Korvane::Tools::detail {

class SubscriberListBase {
 public:
  /// Whether `receiver` is subscribed to this list's record type (identity, linear scan).
  virtual bool Contains(const KVEventListenerBase* receiver) const = 0;
  /// Number of subscribers now; 0 means the type has no entry.
  virtual std::size_t Size() const = 0;

 protected:
  constexpr SubscriberListBase() = default;
  ~SubscriberListBase() = default;
};

template <class T>
class SubscriberList final : public SubscriberListBase {
 public:
  constexpr SubscriberList() : _storage() {}
  // Never destroyed: listeners that unsubscribe during static destruction still find a valid list.
  ~SubscriberList() {}

  std::vector<KVEventListener<T>*>& Items() { return _storage.items; }
  const std::vector<KVEventListener<T>*>& Items() const { return _storage.items; }

  bool Contains(const KVEventListenerBase* receiver) const override {
    for (KVEventListener<T>* item : _storage.items) {
      if (static_cast<const KVEventListenerBase*>(item) == receiver) return true;
    }
    return false;
  }
  std::size_t Size() const override { return _storage.items.size(); }

  /// The one list of record type T, constant-initialised before any dynamic initialiser runs.
  static SubscriberList instance;

 private:
  union Storage {
    constexpr Storage() : items() {}
    ~Storage() {}
    std::vector<KVEventListener<T>*> items;
  };
  Storage _storage;
};

template <class T>
constinit SubscriberList<T> SubscriberList<T>::instance{};

}  // namespace Korvane::Tools::detail
