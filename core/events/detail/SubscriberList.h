#pragma once
// Per-record-type subscriber storage of the event bus. One static list per record type T: its address
// is the type's key, so raising an event needs no map look-up and no type hashing.
//
// The list is a plain array of listener pointers, and a delivery during which nobody subscribes or
// unsubscribes is a plain loop over it. Once the list changes while a delivery is in progress, every
// walk in progress finishes on a careful path instead, so that what listeners do cannot make another
// miss the event or get it twice: a removed entry is only nulled (and compacted away once the
// outermost delivery of T ends), and a listener that unsubscribes and subscribes again takes along,
// to its new place at the end, which walks in progress had already passed it (one bit per nesting
// depth), so those walks do not call it a second time. That bookkeeping lives aside, in `_marks`,
// and is only touched while the list changes during a delivery.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/events/KVEventListener.h"
#include "platform/core/StdCompat.h"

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
    auto& items = _storage.lists.items;
    for (const KVEventListener<T>* item : items) {
      if (item == listener) return;
    }
    items.push_back(listener);
    ++_live;
    if (_depth == 0) return;
    // During a delivery: the walks in progress must see the longer list, and what they knew of
    // this listener's earlier places follows it to the new one.
    _changed = true;
    for (Mark& m : _storage.lists.marks) {
      if (m.listener == listener && m.index == kUnplaced) m.index = items.size() - 1;
    }
  }

  /// Takes away the subscription of `listener`; nothing when it has none.
  void Remove(const KVEventListener<T>* listener) {
    if (listener == nullptr) return;
    auto& items = _storage.lists.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] != listener) continue;
      --_live;
      if (_depth == 0) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
      // A delivery walks the list: keep every index in place until it ends. Each walk in progress
      // learns on its return from the call it is in whether it had passed this place, in case the
      // listener comes back at the end.
      items[i] = nullptr;
      _changed = true;
      auto& marks = _storage.lists.marks;
      for (Mark& m : marks) {
        if (m.index == i) m.index = kUnplaced;  // had come back earlier: what it carries still holds
      }
      const unsigned tracked = _depth < kTrackedDepth ? _depth : kTrackedDepth;
      const std::uint32_t walks =
          tracked == kTrackedDepth ? ~std::uint32_t{0} : (std::uint32_t{1} << tracked) - 1;
      marks.push_back({listener, i, kUnplaced, walks, 0});
      return;
    }
  }

  /// Calls OnKVEvent of every subscriber once, in order, including those subscribed meanwhile.
  void Deliver(const T& event) {
    // The outermost delivery (nearly all of them) sets its depth rather than counting it, so
    // back-to-back events do not wait on each other's update.
    if (_depth == 0) {
      Walk<true>(event, 0);
    } else {
      Nested(event);
    }
  }

  bool Contains(const KVEventListenerBase* receiver) const override {
    if (receiver == nullptr) return false;
    for (const KVEventListener<T>* item : _storage.lists.items) {
      if (static_cast<const KVEventListenerBase*>(item) == receiver) return true;
    }
    return false;
  }
  std::size_t Size() const override { return _live; }

  /// The one list of record type T, constant-initialised before any dynamic initialiser runs.
  static SubscriberList instance;

 private:
  // Walks nested deeper than this (never seen in practice) are not tracked: they skip removed
  // entries only.
  static constexpr unsigned kTrackedDepth = 32;
  static constexpr std::size_t kUnplaced = ~std::size_t{0};

  // A listener removed from `removedAt` during a delivery. Bit d stands for the walk at nesting depth
  // d: in `pending` while that walk has not yet returned from the call it was in, then in `reached`
  // when it had passed `removedAt`. `index` is the listener's new place once it subscribes again.
  struct Mark {
    const KVEventListener<T>* listener;
    std::size_t removedAt;
    std::size_t index;
    std::uint32_t pending;
    std::uint32_t reached;
  };

  // One delivery at nesting depth `depth`. Nothing changes in nearly every delivery: the array and
  // its length stay in registers, and one flag read after each call tells whether a listener changed
  // the list meanwhile; from then on the walk goes the careful way.
  template <bool kOutermost>
  void Walk(const T& event, unsigned depth) {
    const auto& items = _storage.lists.items;
    const std::size_t count = items.size();
    if (count == 0) return;
    // Ends the walk also when a listener throws: after a change it makes the marks forget this
    // walk, and the outermost one compacts the list.
    struct End {
      ~End() {
        list._depth = kOutermost ? 0 : depth;
        if (list._changed) list.Settle(depth);
      }
      SubscriberList& list;
      unsigned depth;
    } end{*this, depth};
    _depth = depth + 1;
    // Only the outermost walk's end clears the flag, so the outermost walk always starts without it.
    if (!kOutermost && _changed) {
      Careful(event, depth, 0);
      return;
    }
    KVEventListener<T>* const* const first = items.data();
    KVEventListener<T>* const* const last = first + count;
    KVEventListener<T>* const* at = first;
    do {
      (*at++)->OnKVEvent(event);
      if (_changed) [[unlikely]] {
        Careful(event, depth, static_cast<std::size_t>(at - first));
        return;
      }
    } while (at != last);
  }

  // Kept out of the caller's code: a delivery from inside another one is rare.
  [[gnu::noinline]] void Nested(const T& event) { Walk<false>(event, _depth); }

  // The rest of the walk at `depth` from index `next`, once the list has changed: re-reads the list
  // at every step, skips removed entries and those the walk had passed before they came back.
  [[gnu::noinline]] void Careful(T event, unsigned depth, std::size_t next) {
    const std::uint32_t bit = depth < kTrackedDepth ? std::uint32_t{1} << depth : 0;
    const auto& items = _storage.lists.items;
    Learn(bit, next);
    for (std::size_t i = next; i < items.size(); ++i) {
      KVEventListener<T>* listener = items[i];
      if (listener == nullptr || Reached(i, bit)) continue;
      listener->OnKVEvent(event);
      Learn(bit, i + 1);
    }
  }

  // The walk of `bit`, back from a call with `next` its next index, notes the places it had passed.
  void Learn(std::uint32_t bit, std::size_t next) {
    for (Mark& m : _storage.lists.marks) {
      if ((m.pending & bit) == 0) continue;
      m.pending &= ~bit;
      if (m.removedAt < next) m.reached |= bit;
    }
  }

  bool Reached(std::size_t index, std::uint32_t bit) const {
    for (const Mark& m : _storage.lists.marks) {
      if (m.index == index && (m.reached & bit) != 0) return true;
    }
    return false;
  }

  // The walk at `depth` has ended after the list changed during the deliveries in progress.
  void Settle(unsigned depth) {
    auto& lists = _storage.lists;
    if (depth != 0) {
      if (depth < kTrackedDepth) {
        const std::uint32_t keep = ~(std::uint32_t{1} << depth);
        for (Mark& m : lists.marks) {
          m.pending &= keep;
          m.reached &= keep;
        }
      }
      return;
    }
    std::erase(lists.items, nullptr);
    lists.marks.clear();
    _changed = false;
  }

  struct Lists {
    std::vector<KVEventListener<T>*> items;  // subscription order; null: removed during a delivery
    std::vector<Mark> marks;                 // touched only when the list changes during a delivery
  };
  union Storage {
    constexpr Storage() : lists() {}
    ~Storage() {}
    Lists lists;
  };
  Storage _storage;
  std::size_t _live = 0;
  unsigned _depth = 0;  // deliveries of T in progress
  // The list changed during the deliveries in progress. Read after every call of a delivery, and
  // kept apart from the depth stored as a delivery starts, so that the read need not wait for it.
  alignas(64) bool _changed = false;
};

template <class T>
ZV_CONSTINIT SubscriberList<T> SubscriberList<T>::instance{};

}  // namespace Korvane::Tools::detail
