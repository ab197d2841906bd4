#pragma once
// Delegate<Args...>: a multicast callback list.
// - Add(object, &Class::Method) or Add(callable); handlers are called in the order added.
// - Adding the same handler twice calls it twice; Remove takes away the last matching entry
//   (by object and member, or by the token Add returned for a callable); removing a handler that
//   was never added does nothing.
// - A call walks the list as it was when the call began: handlers added or removed by a handler
//   take effect from the next call on.
// - Calling allocates nothing; the list is copied only when it is changed during a call.

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class Delegate {
 public:
  /// Identifies a callable handler for Remove. Zero is never a valid token.
  using Token = std::uint64_t;

  Delegate() = default;
  Delegate(const Delegate&) = delete;
  Delegate& operator=(const Delegate&) = delete;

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
    Mutable().push_back(std::move(e));
    return token;
  }
  /// Removes the callable added with this token, if it is still there.
  void Remove(Token token) {
    if (token == 0) return;
    RemoveWhere([token](const Entry& e) { return e.token == token; });
  }

  /// Calls every handler of the list as it is now, in order.
  void Invoke(Args... args) const {
    if (!_entries || _entries->empty()) return;
    std::shared_ptr<const std::vector<Entry>> snapshot = _entries;  // pins the list for this call
    for (const Entry& e : *snapshot) e.invoke(e.target, e.member, args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t Count() const { return _entries ? _entries->size() : 0; }
  bool IsEmpty() const { return Count() == 0; }
  void Clear() { _entries.reset(); }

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
    Mutable().push_back(std::move(e));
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
    if (!_entries) return;
    for (std::size_t i = _entries->size(); i-- > 0;) {
      if (pred((*_entries)[i])) {
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  // The list to change: copied first when a call in progress still walks the current one.
  std::vector<Entry>& Mutable() {
    if (!_entries) {
      _entries = std::make_shared<std::vector<Entry>>();
    } else if (_entries.use_count() > 1) {
      _entries = std::make_shared<std::vector<Entry>>(*_entries);
    }
    return const_cast<std::vector<Entry>&>(*_entries);
  }

  std::shared_ptr<const std::vector<Entry>> _entries;
  Token _lastToken = 0;
};

}  // namespace Platform
