#pragma once
// Delegate<Args...>: a multicast callback list.
// - Add(object, &Class::Method) or Add(callable); handlers are called in the order added.
// - Adding the same handler twice calls it twice; Remove takes away the last matching entry
//   (by object and member, or by the token Add returned for a callable); removing a handler that
//   was never added does nothing.
// - A call walks the list as it was when the call began: handlers added or removed by a handler
//   take effect from the next call on.
// - Calling allocates nothing; the list is copied only when it is changed during a call.
// - The list lives in one allocation, made on the first Add with room for two handlers (most
//   delegates hold one or two), so objects made by the thousand subscribe cheaply.
// - Not for use from several threads at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <class... Args>
class Delegate {
 public:
  /// Identifies a callable handler for Remove. Zero is never a valid token.
  using Token = std::uint64_t;

  Delegate() = default;
  Delegate(const Delegate&) = delete;
  Delegate& operator=(const Delegate&) = delete;
  ~Delegate() { Release(_list); }

  /// Adds object->method; the pair is also the identity Remove uses.
  template <class T, class R, class... P>
  void Add(T* object, R (T::*method)(P...)) {
    AddMember(object, method);
  }
  template <class T, class R, class... P>
  void Add(T* object, R (T::*method)(P...) const) {
    AddMember(object, method);
  }
  /// Removes the last entry added for object->method, if any.
  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...)) {
    RemoveMember(object, method);
  }
  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...) const) {
    RemoveMember(object, method);
  }

  /// Adds a callable; keep the token to remove it.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  Token Add(F&& callable) {
    using Fn = std::decay_t<F>;
    Entry e;
    e.token = ++_lastToken;
    auto holder = std::make_shared<Fn>(std::forward<F>(callable));
    e.target = holder.get();
    e.invoke = [](void* target, const MemberBytes&, Args... args) { (*static_cast<Fn*>(target))(args...); };
    e.keepAlive = std::move(holder);
    Token token = e.token;
    Append(std::move(e));
    return token;
  }
  /// Removes the callable added with this token, if it is still there.
  void Remove(Token token) {
    if (token == 0) return;
    RemoveWhere([token](const Entry& e) { return e.token == token; });
  }

  /// Calls every handler of the list as it is now, in order.
  void Invoke(Args... args) const {
    List* list = _list;
    if (list == nullptr || list->size == 0) return;
    // Pinned for this call: a change made meanwhile works on a copy, and the list outlives even
    // the delegate's own end (a handler destroying its owner).
    ++list->refs;
    struct Unpin {
      List* list;
      ~Unpin() { Release(list); }
    } unpin{list};
    const Entry* entries = list->Items();
    for (std::size_t i = 0; i < list->size; ++i)
      entries[i].invoke(entries[i].target, entries[i].member, args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t Count() const { return _list != nullptr ? _list->size : 0; }
  bool IsEmpty() const { return Count() == 0; }
  void Clear() {
    Release(_list);
    _list = nullptr;
  }

 private:
  struct MemberBytes {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
  };
  struct Entry {
    Token token = 0;  // 0 for member handlers
    void* target = nullptr;
    MemberBytes member{};
    void (*invoke)(void*, const MemberBytes&, Args...) = nullptr;
    std::shared_ptr<void> keepAlive;  // the callable, for callable handlers
  };

  template <class T, class M>
  void AddMember(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(MemberBytes), "member pointer too large");
    Entry e;
    e.target = object;
    std::memcpy(&e.member, &method, sizeof(M));
    e.invoke = [](void* target, const MemberBytes& bytes, Args... args) {
      M m;
      std::memcpy(&m, &bytes, sizeof(M));
      (static_cast<T*>(target)->*m)(args...);
    };
    Append(std::move(e));
  }

  template <class T, class M>
  void RemoveMember(T* object, M method) {
    MemberBytes bytes{};
    std::memcpy(&bytes, &method, sizeof(M));
    void* target = object;
    RemoveWhere([&](const Entry& e) {
      return e.token == 0 && e.target == target && std::memcmp(&e.member, &bytes, sizeof(MemberBytes)) == 0;
    });
  }

  template <class Pred>
  void RemoveWhere(Pred pred) {
    if (_list == nullptr) return;
    for (std::size_t i = _list->size; i-- > 0;) {
      if (pred(_list->Items()[i])) {
        List& list = Mutable(_list->size);
        Entry* items = list.Items();
        std::move(items + i + 1, items + list.size, items + i);
        std::destroy_at(items + list.size - 1);
        --list.size;
        return;
      }
    }
  }

  // A reference-counted block: the header, then room for capacity entries. Aligned as an entry so
  // the entries right after it are too (three size_t fall short of 8 bytes' alignment on 32-bit).
  struct alignas(Entry) List {
    std::size_t refs;
    std::size_t size;
    std::size_t capacity;
    Entry* Items() { return reinterpret_cast<Entry*>(this + 1); }
  };
  static_assert(alignof(Entry) <= alignof(List) && sizeof(List) % alignof(Entry) == 0);

  static List* NewList(std::size_t capacity) {
    void* block = ::operator new(sizeof(List) + capacity * sizeof(Entry));
    return ::new (block) List{1, 0, capacity};
  }
  static void Release(List* list) {
    if (list == nullptr || --list->refs > 0) return;
    std::destroy_n(list->Items(), list->size);
    ::operator delete(static_cast<void*>(list));
  }

  void Append(Entry&& e) {
    List& list = Mutable(Count() + 1);
    ::new (static_cast<void*>(list.Items() + list.size)) Entry(std::move(e));
    ++list.size;
  }

  // The list to change, with room for `room` entries: made, grown, or first copied when a call in
  // progress still walks the current one.
  List& Mutable(std::size_t room) {
    List* old = _list;
    if (old != nullptr && old->refs == 1 && old->capacity >= room) return *old;
    std::size_t capacity = std::max<std::size_t>(room, 2);
    if (old != nullptr) capacity = std::max(capacity, old->refs == 1 ? 2 * old->capacity : old->capacity);
    List* fresh = NewList(capacity);
    if (old != nullptr) {
      if (old->refs == 1) {
        std::uninitialized_move_n(old->Items(), old->size, fresh->Items());
      } else {
        std::uninitialized_copy_n(old->Items(), old->size, fresh->Items());
      }
      fresh->size = old->size;
    }
    Release(old);
    _list = fresh;
    return *fresh;
  }

  List* _list = nullptr;
  Token _lastToken = 0;
};

}  // namespace Platform
