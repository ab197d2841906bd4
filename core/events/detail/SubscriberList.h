#pragma once
// Per-record-type subscriber storage of the event bus. One static list per record type T: its address
// is the type's key, so raising an event needs no map look-up and no type hashing.
//
// Deliveries walk the list in place. So that what listeners do meanwhile cannot make another miss the
// event or get it twice, an entry removed during a delivery is only marked (and compacted away once
// the outermost delivery of T ends) together with which walks in progress had passed it, one bit per
// nesting depth. A listener that unsubscribes and subscribes again during a delivery takes those
// bits along to its new place at the end, so those walks do not call it a second time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

  /// Appends `listener` unless it is subscribed already (or null).
  void Add(KVEventListener<T>* listener) {
    if (listener == nullptr) return;
    auto& items = _storage.items;
    std::uint32_t reached = 0;
    for (const Entry& e : items) {
      if (e.listener != listener) continue;
      if (!e.removed) return;
      reached = e.reached;  // back during a delivery: the walks that had reached it still have
    }
    items.push_back({listener, reached, false});
    ++_live;
  }

  /// Takes away the first subscription of `listener`; nothing when it has none.
  void Remove(const KVEventListener<T>* listener) {
    auto& items = _storage.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      Entry& e = items[i];
      if (e.removed || e.listener != listener) continue;
      --_live;
      if (_depth == 0) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
      // A delivery walks the list: keep every index in place until it ends, and note which walks
      // in progress have reached this entry, in case the listener comes back at the end.
      e.removed = true;
      _anyRemoved = true;
      for (unsigned d = 0; d < _depth && d < kTrackedDepth; ++d) {
        if (i <= _walkAt[d]) e.reached |= std::uint32_t{1} << d;
      }
      _anyReached = _anyReached || e.reached != 0;
      return;
    }
  }

  /// Calls OnKVEvent of every subscriber once, in order, including those subscribed meanwhile.
  void Deliver(const T& event) {
    auto& items = _storage.items;
    if (items.empty()) return;
    // Walks nested deeper than kTrackedDepth (never seen in practice) are not tracked.
    const unsigned depth = _depth;
    const bool tracked = depth < kTrackedDepth;
    const std::uint32_t bit = tracked ? std::uint32_t{1} << depth : 0;
    Walk walk(*this, bit);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (tracked) _walkAt[depth] = i;
      const Entry& e = items[i];
      if (e.removed || (e.reached & bit) != 0) continue;
      KVEventListener<T>* listener = e.listener;  // the call may grow the list: e may not outlive it
      listener->OnKVEvent(event);
    }
  }

  bool Contains(const KVEventListenerBase* receiver) const override {
    for (const Entry& e : _storage.items) {
      if (!e.removed && static_cast<const KVEventListenerBase*>(e.listener) == receiver) return true;
    }
    return false;
  }
  std::size_t Size() const override { return _live; }

  /// The one list of record type T, constant-initialised before any dynamic initialiser runs.
  static SubscriberList instance;

 private:
  static constexpr unsigned kTrackedDepth = 32;

  struct Entry {
    KVEventListener<T>* listener;
    std::uint32_t reached;  // bit d: the walk in progress at nesting depth d has passed it
    bool removed;
  };
  // Counts a delivery in progress; as it ends (also when a listener throws) it forgets what it
  // reached, and the outermost one compacts the removed entries.
  struct Walk {
    Walk(SubscriberList& list, std::uint32_t bit) : list(list), bit(bit) { ++list._depth; }
    ~Walk() {
      auto& items = list._storage.items;
      if (list._anyReached) {
        for (Entry& e : items) e.reached &= ~bit;
      }
      if (--list._depth != 0) return;
      if (list._anyRemoved) std::erase_if(items, [](const Entry& e) { return e.removed; });
      list._anyRemoved = false;
      list._anyReached = false;
    }
    SubscriberList& list;
    std::uint32_t bit;
  };
  union Storage {
    constexpr Storage() : items() {}
    ~Storage() {}
    std::vector<Entry> items;
  };
  Storage _storage;
  std::size_t _live = 0;
  std::size_t _walkAt[kTrackedDepth] = {};  // the index each walk in progress is at, by depth
  unsigned _depth = 0;
  bool _anyRemoved = false;
  bool _anyReached = false;
};

template <class T>
constinit SubscriberList<T> SubscriberList<T>::instance{};

}  // namespace Korvane::Tools::detail
