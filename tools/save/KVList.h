#pragma once
// A growable list that keeps the storage capacity and modification counter a .NET List<T> would have
// after the same operations, so a binary save of it is byte for byte what the .NET runtime writes.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace Korvane::Tools {

template <class T>
class KVList {
 public:
  /// An empty list: capacity 0, version 0 (as `new List<T>()`).
  KVList() = default;
  /// One Add per element, in order (as a collection initialiser): {2} has capacity 4 and version 1.
  KVList(std::initializer_list<T> items) {
    for (const T& item : items) Add(item);
  }

  /// Rebuilds a list from its stored parts. `storage` is the whole backing array (its length is the
  /// capacity); slots past `size` are cleared. Throws std::invalid_argument if size exceeds the storage.
  static KVList FromStorage(std::vector<T> storage, std::int32_t size, std::int32_t version) {
    if (size < 0 || static_cast<std::size_t>(size) > storage.size())
      throw std::invalid_argument("list size outside its storage");
    KVList list;
    std::fill(storage.begin() + size, storage.end(), T{});
    list._items = std::move(storage);
    list._size = size;
    list._version = version;
    return list;
  }

  std::int32_t Count() const { return _size; }
  bool IsEmpty() const { return _size == 0; }
  /// Length of the backing array; grows 0 -> 4 -> doubling like the .NET list.
  std::int32_t Capacity() const { return static_cast<std::int32_t>(_items.size()); }
  /// Modification counter: +1 on every change of content (wraps like a .NET int).
  std::int32_t Version() const { return _version; }
  /// The whole backing array, `Capacity()` elements, zero past `Count()`.
  std::span<const T> Storage() const { return _items; }

  const T& operator[](std::int32_t index) const {
    CheckIndex(index);
    return _items[static_cast<std::size_t>(index)];
  }
  /// Replaces one element (counts as a modification, as the .NET indexer does).
  void Set(std::int32_t index, const T& value) {
    CheckIndex(index);
    _items[static_cast<std::size_t>(index)] = value;
    Touch();
  }

  void Add(const T& item) {
    if (_size == Capacity()) EnsureCapacity(_size + 1);
    _items[static_cast<std::size_t>(_size++)] = item;
    Touch();
  }
  /// Inserts before `index` (0..Count). Throws std::out_of_range otherwise.
  void Insert(std::int32_t index, const T& item) {
    if (index < 0 || index > _size) throw std::out_of_range("KVList::Insert index out of range");
    if (_size == Capacity()) EnsureCapacity(_size + 1);
    auto at = _items.begin() + index;
    std::move_backward(at, _items.begin() + _size, _items.begin() + _size + 1);
    *at = item;
    ++_size;
    Touch();
  }
  void RemoveAt(std::int32_t index) {
    CheckIndex(index);
    std::move(_items.begin() + index + 1, _items.begin() + _size, _items.begin() + index);
    --_size;
    _items[static_cast<std::size_t>(_size)] = T{};
    Touch();
  }
  /// Removes the first element equal to `item`; false (and no modification) if there is none.
  bool Remove(const T& item) {
    const std::int32_t index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  /// Empties the list, keeping its capacity (always a modification, even when already empty).
  void Clear() {
    std::fill(_items.begin(), _items.begin() + _size, T{});
    _size = 0;
    Touch();
  }
  /// Removes every element matching `predicate`; a modification only if something was removed.
  template <class Predicate>
  std::int32_t RemoveAll(Predicate predicate) {
    auto end = _items.begin() + _size;
    auto kept = std::remove_if(_items.begin(), end, predicate);
    const auto removed = static_cast<std::int32_t>(end - kept);
    if (removed == 0) return 0;
    std::fill(kept, end, T{});
    _size -= removed;
    Touch();
    return removed;
  }
  /// Sorts ascending (always a modification, as in .NET).
  void Sort() {
    std::sort(_items.begin(), _items.begin() + _size);
    Touch();
  }

  std::int32_t IndexOf(const T& item) const {
    auto end = _items.begin() + _size;
    auto found = std::find(_items.begin(), end, item);
    return found == end ? -1 : static_cast<std::int32_t>(found - _items.begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  /// A plain copy of the elements (what `new List<T>(list)` would hold).
  std::vector<T> ToVector() const { return {begin(), end()}; }

  auto begin() const { return _items.begin(); }
  auto end() const { return _items.begin() + _size; }

  /// Lists compare by their elements; capacity and version are storage details.
  friend bool operator==(const KVList& a, const KVList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr std::int32_t DefaultCapacity = 4;
  static constexpr std::int32_t MaxArrayLength = 0x7FEFFFFF;

  void CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= _size) throw std::out_of_range("KVList index out of range");
  }
  void EnsureCapacity(std::int32_t min) {
    std::int64_t capacity = _items.empty() ? DefaultCapacity : static_cast<std::int64_t>(_items.size()) * 2;
    capacity = std::min<std::int64_t>(capacity, MaxArrayLength);
    capacity = std::max<std::int64_t>(capacity, min);
    _items.resize(static_cast<std::size_t>(capacity));
  }
  void Touch() { _version = static_cast<std::int32_t>(static_cast<std::uint32_t>(_version) + 1u); }

  std::vector<T> _items;  // the backing array: its length is the capacity
  std::int32_t _size = 0;
  std::int32_t _version = 0;
};

}  // namespace Korvane::Tools
